/*
 * The program's text identifiers and their English wording are kept in one X-macro table,
 * BREVLO_TEXT_IDS, which is expanded twice below with different per-entry macros. The first
 * expansion turns each entry into a constexpr StringsList::String constant in namespace TextId.
 * The second turns each entry into a case of the switch in English(). A name or number therefore
 * appears only once, in the table, and the constants and the English lookup cannot disagree.
 * Entries need not be in numeric order: neither expansion depends on order, so 286 to 302 can sit
 * after 322 and 260 to 270 after 285. A number used twice makes two equal case labels, and a name
 * used twice redefines a constant; both stop compilation.
 */
#pragma once

#include "foundation/StringsList.h"

// The program's own texts by name. The number is the text's position in every language file;
// the English text stands beside each name. A new text is appended to all four files and named
// here; the language-file test checks every name against english.lsx.

// One entry per named text: X(name, id, English text).
// clang-format off
#define BREVLO_TEXT_IDS(X) \
    X(FeatureStart, 1, "Start") \
    X(FeatureCommunication, 2, "Communication") \
    X(FeatureOptions, 3, "Options") \
    X(FeatureRecognize, 4, "Recognize") \
    X(FeatureConfigure, 5, "Configure") \
    X(FeatureWrite, 6, "Write") \
    X(FeatureBatch, 7, "Batch") \
    X(FeatureAbout, 8, "About") \
    X(ScreenParameters, 9, "Screen parameters") \
    X(ColumnParameter, 10, "Parameter") \
    X(ColumnValue, 11, "Value") \
    X(RelatedParameters, 12, "Related parameters") \
    X(DetailAddress, 15, "Address:") \
    X(DetailDescription, 16, "Description: ") \
    X(DetailAccess, 17, "Access: ") \
    X(AccessReadOnly, 18, "Read only") \
    X(No, 19, "No") \
    X(AccessReadWrite, 20, "Read and write") \
    X(Yes, 21, "Yes") \
    X(DetailLowerLimit, 22, "Lower limit: ") \
    X(DetailUpperLimit, 23, "Upper limit: ") \
    X(ConnectionParameters, 24, "Connection parameters") \
    X(SerialPortSettings, 25, "Serial port settings") \
    X(Port, 26, "Port:") \
    X(BitsPerSecond, 27, "Bits per second:") \
    X(DataBits, 28, "Data bits:") \
    X(Parity, 29, "Parity:") \
    X(ParityEven, 30, "Even") \
    X(ParityOdd, 31, "Odd") \
    X(ParityNone, 32, "None") \
    X(StopBits, 33, "Stop bits:") \
    X(ModbusConnectionSettings, 34, "Modbus connection settings") \
    X(TimeoutMs, 35, "Timeout (ms):") \
    X(Ok, 36, "OK") \
    X(Cancel, 37, "Cancel") \
    X(AboutName, 40, "Name: ") \
    X(Version, 41, "Version:") \
    X(StartCommunicationTitle, 42, "Set up communication") \
    X(StartCommunicationText, 43, "Choose the serial port and the line settings used to talk to the device.") \
    X(StartConfigureTitle, 44, "Recognize and configure") \
    X(StartConfigureText, 45, "Identify the connected device, then read, change and write its configuration screen by screen.") \
    X(StartBatchTitle, 46, "Batch configuration") \
    X(StartBatchText, 47, "Apply a configuration saved to a file to a series of devices of the same model, giving each one a new address.") \
    X(ClickToRecognize, 48, "Click to recognize the device") \
    X(SearchAgain, 49, "Search again") \
    X(FirmwareVersion, 50, "Firmware version: ") \
    X(OptionsConfiguration, 51, "Configuration") \
    X(AutoWriteOnLeave, 52, "Write changes to the device when leaving") \
    X(AutoWriteDiscard, 53, "Discard changes when leaving a screen") \
    X(AutoWriteAsk, 54, "Ask whether to write or discard them") \
    X(AutoSaveOnLeave, 55, "Save the configuration to a file when leaving") \
    X(AutoSaveAsk, 56, "Ask whether to save the configuration to a file") \
    X(OptionsInterface, 57, "Interface") \
    X(Language, 58, "Language:") \
    X(SupportedDevices, 59, "Supported devices") \
    X(OptionsProtection, 60, "Protection") \
    X(DevicePassword, 61, "Device password:") \
    X(Monitoring, 62, "Monitoring") \
    X(AskWritePendingChanges, 63, "Some changes have not been written to the device yet. Write them now?") \
    X(PortNotOpened, 64, "The serial port could not be opened.") \
    X(PortNotClosed, 65, "The serial port could not be closed.") \
    X(CommunicationFailed, 66, "Communication with the device failed.") \
    X(RegisterNotRead, 67, "A parameter could not be read from the device.") \
    X(RegisterNotWritten, 68, "A parameter could not be written to the device.") \
    X(UnknownCommunicationError, 69, "Unknown error while communicating with the device.") \
    X(ValueOutOfRange, 70, "The value [VALUE] is outside the permitted range of parameter [PARAM].") \
    X(ValueNotValid, 71, "The value entered for parameter [PARAM] is not valid.") \
    X(ChooseSerialPort, 72, "Choose a serial port.") \
    X(ChooseBitsPerSecond, 73, "Choose the bits per second.") \
    X(ChooseDataBits, 74, "Choose the data bits.") \
    X(ChooseParity, 75, "Choose the parity.") \
    X(ChooseStopBits, 76, "Choose the stop bits.") \
    X(AddressOutOfRange, 77, "The address must lie between 1 and 247.") \
    X(TimeoutNotValid, 78, "The timeout must be a number of 0 or more.") \
    X(PreparingDescriptions, 79, "Preparing the device descriptions...") \
    X(LookingForDevice, 80, "Looking for the device...") \
    X(DeviceRecognized, 81, "Device recognized.") \
    X(NoCommunication, 82, "No communication. Check the connection and the communication settings.") \
    X(VersionNotSupported, 83, "The device model was identified, but this version is not supported.") \
    X(NoSupportedDevice, 84, "No supported device was recognized.") \
    X(AskSaveConfiguration, 85, "Save the device's configuration to a file?") \
    X(SavingConfiguration, 86, "Saving the configuration to a file.") \
    X(SavingIdentification, 87, "Writing the device identification to the file.") \
    X(SavingValues, 88, "Writing the parameter values to the file.") \
    X(ConfigurationSavedTo, 89, "Configuration saved to the file ") \
    X(AskNewAddress, 90, "Type the address (1 to 247) that the connected device is to receive.") \
    X(AskNextDevice, 91, "The device has been configured. Go on with the next device?") \
    X(LogReading, 92, "Reading parameters from the device.") \
    X(LogReadListEmpty, 93, "The list of parameters to read is empty.") \
    X(LogNothingToRead, 94, "Nothing to read.") \
    X(LogTakingSettings, 95, "Taking the communication settings.") \
    X(LogOpeningPort, 96, "Opening the serial port.") \
    X(LogSettingUpPort, 97, "Setting up the serial port.") \
    X(LogPortOpen, 98, "Serial port open.") \
    X(LogClosingPort, 99, "Closing the serial port.") \
    X(LogPortClosed, 100, "Serial port closed.") \
    X(LogReadingDone, 101, "Reading completed successfully.") \
    X(LogWriting, 102, "Writing parameters to the device.") \
    X(LogWriteListEmpty, 103, "The list of parameters to write is empty.") \
    X(LogNothingToWrite, 104, "Nothing to write.") \
    X(LogWritingDone, 105, "Writing completed successfully.") \
    X(LogReadingRegister, 106, "Reading parameter ") \
    X(LogValueRead, 107, "Value read: ") \
    X(LogReadResult, 108, "Read result (0 = OK): ") \
    X(LogWritingRegister, 109, "Writing parameter ") \
    X(LogWithValue, 110, " with the value ") \
    X(LogValueSent, 111, "Value sent: ") \
    X(LogWriteResult, 112, "Write result (0 = OK): ") \
    X(LogReadingAll, 113, "Reading all parameters from the device.") \
    X(ConfigurationNotRead, 114, "The parameters could not be read from the device. The file was not saved.") \
    X(NoSerialPortChosen, 115, "No serial port has been chosen. Choose one under Communication.") \
    X(PasswordMismatch, 116, "The password does not match the device's password. Type the device password.") \
    X(FileOfAnotherDevice, 117, "The configuration file belongs to another device.") \
    X(AskFileOfAnotherVersion, 118, "The configuration file was saved for another version of the device. Use it all the same?") \
    X(SettingsNotSaved, 119, "The settings could not be saved. File:") \
    X(ConfigurationNotWritten, 120, "The configuration could not be written to the file ") \
    X(SlaveAddress, 240, "Slave address:") \
    X(ScanAllSettings, 241, "Search all rates and addresses") \
    X(ScanProgress, 242, "Searching at [PARAM], address [VALUE]...") \
    X(ScanDeviceFound, 243, "Device found at address [VALUE], [PARAM].") \
    X(ScanNoDeviceFound, 244, "No device found. Settings tried: ") \
    X(ScanCancelled, 245, "Search cancelled.") \
    X(PortNotOpenedBecause, 246, "The serial port could not be opened: ") \
    X(AskNextDeviceAfterFailure, 247, "The device was NOT configured. Go on with the next device?") \
    X(ReadBackDiffers, 248, "These parameters read back from the device differ from what was written:") \
    X(BatchRecordNotWritten, 249, "The record of the batch could not be written:") \
    X(PortMissing, 250, "The serial port [PARAM] does not exist.") \
    X(PortPermissionDenied, 251, "You may not open the serial port [PARAM]. Add your user to the dialout group (sudo usermod -a -G dialout YOUR-NAME), then log out and in again.") \
    X(PortHeldByProgram, 252, "The serial port [PARAM] is in use by another program: [VALUE]. Close that program first.") \
    X(NotASerialPort, 253, "[PARAM] is not a serial port.") \
    X(LineSettingsRefused, 254, "The serial port [PARAM] does not take these line settings.") \
    X(PortCouldNotBeOpened, 255, "The serial port [PARAM] could not be opened.") \
    X(NoAnswerFromSlave, 256, "No answer from slave [PARAM] at [VALUE] bit/s.") \
    X(BadCrcFromSlave, 257, "The answers of slave [PARAM] had a bad CRC.") \
    X(AnswerToAnotherRequest, 258, "Slave [PARAM] answered, but not to the request sent.") \
    X(ExceptionFromSlave, 259, "Slave [PARAM] refused the request with exception code [VALUE].") \
    X(FileCannotBeWritten, 271, "cannot be written: [PARAM]") \
    X(FileNotRegular, 272, "is not a regular file") \
    X(FileLinkToNothing, 273, "is a symbolic link to nothing") \
    X(FileCannotBeRead, 274, "cannot be read: [PARAM]") \
    X(FileTooLarge, 275, "is larger than [PARAM] bytes") \
    X(ScanCannotHelpPort, 276, "Searching other rates and addresses cannot help while the port itself does not open. Check the port chosen under Communication.") \
    X(FileCannotBeWrittenPlain, 277, "cannot be written") \
    X(FileCannotBeReadPlain, 278, "cannot be read") \
    X(EchoOfRequests, 279, "Echo of requests:") \
    X(EchoAuto, 280, "Auto (find out)") \
    X(EchoOn, 281, "On (line echoes)") \
    X(EchoOff, 282, "Off (no echo)") \
    X(EchoOfRequestsHint, 283, "Whether the adapter sends each request back before the device's answer, as two-wire RS-485 adapters without echo suppression do. Auto finds out from the answers.") \
    X(SearchProgress, 284, "Search progress") \
    X(RecognizedDevice, 285, "Recognized device") \
    X(SavedValueAt, 260, "[PARAM], line [VALUE]: ") \
    X(SavedValueNotAnInteger, 261, "the value \"[VALUE]\" of [PARAM] is not an integer. Nothing was written.") \
    X(SavedValueDoesNotFit, 262, "the value \"[VALUE]\" of [PARAM] does not fit the register ([LOWEST] to [HIGHEST]). Nothing was written.") \
    X(EchoSeenThoughSetOff, 263, "The line sends every request back, but ECHO is set to Off (2). Set ECHO to Auto (0) or On (1).") \
    X(NoEchoThoughSetOn, 264, "The line does not send the requests back, but ECHO is set to On (1). Set ECHO to Auto (0) or Off (2).") \
    X(SlaveAnsweredLate, 265, "slave [PARAM] answered after [VALUE] ms; TIMEOUT is [TIMEOUT] ms") \
    X(ReadBackMatch, 266, "match") \
    X(ReadBackMismatch, 267, "mismatch") \
    X(ReadBackNotRead, 268, "not read") \
    X(ReadBackSkipped, 269, "skipped (dynamic)") \
    X(ReadBackNotReadable, 270, "not readable (password)") \
    X(ReportButton, 303, "Report…") \
    X(ReportTitle, 304, "Configuration report") \
    X(ReportProgram, 305, "Program") \
    X(ReportDateTime, 306, "Date and time") \
    X(ReportOperator, 307, "Operator") \
    X(ReportLine, 308, "Port and line settings") \
    X(ReportModel, 309, "Model") \
    X(ReportIdentification, 310, "Identifier, version, hardware, firmware") \
    X(ReportDescriptionSha, 311, "Device description (SHA-256)") \
    X(ReportConfigurationSha, 312, "Configuration file (SHA-256)") \
    X(ReportMnemonic, 313, "Mnemonic") \
    X(ReportNotRead, 314, "not read") \
    X(ReportReadBack, 315, "Read back after writing") \
    X(ReportExpected, 316, "Expected") \
    X(ReportReadValue, 317, "Read") \
    X(ReportResult, 318, "Result") \
    X(ReportSavedTo, 319, "Report saved to the file [PARAM]") \
    X(ReportNotWritten, 320, "The report could not be written to the file [PARAM]") \
    X(ReportIncomplete, 321, "Not every value could be read: the report marks them as not read.") \
    X(BatchReportFolder, 322, "One report per unit into the folder:") \
    X(CompareWithFileButton, 289, "Compare with file…") \
    X(AuditNotRecorded, 290, "The audit trail [PARAM] could not record this write: [VALUE]. What was sent to the device stays as it is.") \
    X(AuditNotWritable, 291, "The audit trail [PARAM] cannot be written: [VALUE]. No device was touched.") \
    X(CompareTitle, 292, "Device and file compared") \
    X(CompareDeviceColumn, 293, "In the device") \
    X(CompareFileColumn, 294, "In the file") \
    X(CompareNoDifference, 295, "Every register read holds the value of the file [PARAM].") \
    X(CompareDifferences, 296, "[VALUE] registers differ from the file [PARAM]:") \
    X(CompareWroteNothing, 297, "Nothing was written to the device.") \
    X(CompareTableName, 298, "Differences between device and file") \
    X(BatchSerialRegister, 299, "Serial number register:") \
    X(BatchSerialNone, 300, "(none)") \
    X(BatchRecordCannotBeWritten, 301, "The record of the batch cannot be written:") \
    X(BatchNothingTouched, 302, "No device has been touched.") \
    X(TypedForRegister, 286, "typed: [TYPED] for [PARAM]") \
    X(NoSlaveAddress, 287, "\"[VALUE]\" is no slave address: type a number from 1 to 247.") \
    X(BatchRecordUnitLeftOut, 288, "None of this device's lines were added to it.") \
    X(SampleTickLate, 323, "Not read: the tick before took longer than the interval.") \
    X(SamplePortBusy, 324, "Not read: the port was busy with another operation.") \
    X(RecordingEnded, 325, "The recording [PARAM] has ended: [VALUE]. What was recorded stays in it.") \
    X(TrendButton, 326, "Trend…") \
    X(TrendTitle, 327, "Trend: [PARAM]") \
    X(TrendSpan, 328, "Time span:") \
    X(TrendLastMinute, 329, "Last minute") \
    X(TrendLast10Minutes, 330, "Last 10 minutes") \
    X(TrendLastHour, 331, "Last hour") \
    X(TrendEverything, 332, "Everything") \
    X(TrendPause, 333, "Pause") \
    X(TrendResume, 334, "Resume") \
    X(TrendWholeSpan, 335, "Undo zoom") \
    X(TrendExportPicture, 336, "Export picture…") \
    X(TrendExportData, 337, "Export data…") \
    X(TrendRecord, 338, "Record…") \
    X(TrendStop, 339, "Stop") \
    X(TrendRecordingTo, 340, "Recording to [PARAM]") \
    X(TrendRecordingProgress, 341, "for [PARAM], [VALUE] rows written") \
    X(TrendNotRecording, 342, "Not recording.") \
    X(TrendRecordingComplete, 343, "The recording [PARAM] is complete: [VALUE] rows.") \
    X(TrendNothingToDraw, 344, "Nothing to draw yet: no monitored value that is a number has been read.") \
    X(TrendPictureNotSaved, 345, "The picture could not be saved to [PARAM].") \
    X(TrendDataNotSaved, 346, "The data could not be saved to [PARAM]: [VALUE]") \
    X(TrendSavedTo, 347, "Saved to [PARAM].") \
    X(TrendChartName, 348, "Trend chart") \
    X(AboutLicence, 349, "Brevlo is free software under the MIT licence. LICENSE and THIRD-PARTY-NOTICES.md, installed beside the program, name the libraries it uses and their licences.") \
    X(OfflineNoDescription, 350, "[PARAM] was saved for a device model the program does not know (device [VALUE]).") \
    X(OfflineOpen, 351, "Open offline…") \
    X(OfflineBanner, 352, "Offline: [PARAM]") \
    X(OfflineTitle, 353, "[PARAM] (offline)") \
    X(OfflineSave, 354, "Save") \
    X(OfflineSaveAs, 355, "Save As…") \
    X(OfflineChooseFile, 356, "Open a configuration file without a device") \
    X(OfflineReview, 357, "Review offline…") \
    X(NetworkAddressInvalid, 358, "\"[PARAM]\" is no network port: write tcp://HOST[:PORT] or rtu+tcp://HOST:PORT, with a TCP port from 1 to 65535.") \
    X(NetworkHostNotFound, 359, "The host of [PARAM] was not found: check its name, or give its IP address.") \
    X(NetworkConnectionRefused, 360, "[PARAM] refused the connection: nothing listens on that port, or the server already serves another program (many gateways accept a single connection).") \
    X(NetworkConnectTimedOut, 361, "[PARAM] did not accept the connection in time: check the address, the network cable and any firewall.") \
    X(NetworkUnreachable, 362, "[PARAM] cannot be reached from this computer: check the address and the network settings.") \
    X(NetworkConnectionClosed, 363, "[PARAM] closed the connection during the operation: what was not answered has not been done. Many gateways accept a single connection: close other programs that use it.") \
    X(PortKindLooksLikeModbusTcp, 364, "The answers from [PARAM] look like Modbus TCP: try the port [VALUE].") \
    X(PortKindLooksLikeRtu, 365, "The answers from [PARAM] look like Modbus RTU: try the port [VALUE].") \
    X(GatewayPathUnavailable, 366, "The gateway has no path to slave [PARAM] (exception 10, gateway path unavailable): check the gateway's routing of this slave address.") \
    X(GatewayTargetNoAnswer, 367, "Slave [PARAM] did not answer the gateway (exception 11, gateway target device failed to respond): check its address, its wiring and the gateway's line settings.") \
    X(NoAnswerOverNetwork, 368, "No answer from slave [PARAM] through [VALUE].") \
    X(SilentServerOtherKind, 369, "A server of the other kind stays silent: if the slave address is right, try the port [PARAM].") \
    X(ConnectionKind, 370, "Connection:") \
    X(ConnectionSerialPort, 371, "Serial port") \
    X(ConnectionNetwork, 372, "Network") \
    X(NetworkKind, 373, "Kind:") \
    X(NetworkKindModbusTcp, 374, "Modbus TCP (gateway)") \
    X(NetworkKindRtuOverTcp, 375, "RTU over TCP (serial device server)") \
    X(NetworkHost, 376, "Host:") \
    X(NetworkTcpPort, 377, "TCP port:") \
    X(NetworkRecent, 378, "Recent:") \
    X(NetworkSettings, 379, "Network settings") \
    X(ServerBitRate, 380, "Bit rate at the server:") \
    X(ServerBitRateHint, 381, "Set in the serial device server. The program sends no line settings: it uses this rate only to know how long an answer takes on the server's line.") \
    X(ScanAllAddresses, 382, "Search all addresses") \
    X(LogConnecting, 383, "Connecting to [PARAM].") \
    X(LogConnected, 384, "Connected to [PARAM].") \
    X(LogDisconnecting, 385, "Closing the connection to [PARAM].") \
    X(LogDisconnected, 386, "Connection to [PARAM] closed.") \
    X(ConnectionNotMade, 387, "The connection could not be made.") \
    X(ConnectionNotClosed, 388, "The connection could not be closed.") \
    X(ScanCannotHelpConnection, 389, "Searching other addresses cannot help while the connection is not made. Check the host and port chosen under Communication.")
// clang-format on

namespace TextId {
// Each table entry becomes a named identifier. X(FileTooLarge, 275, "is larger than [PARAM]
// bytes"), for example, becomes constexpr StringsList::String FileTooLarge =
// StringsList::FromNumber(275), which is String{275}. The English argument is ignored in this
// expansion. Because FromNumber is constexpr, every TextId constant is a compile-time constant and
// costs nothing at run time. Code that needs a text identifier names one of these constants; it
// does not build one from a bare number.
#define BREVLO_TEXT_ID_CONSTANT(name, id, english)                                                 \
    constexpr StringsList::String name = StringsList::FromNumber(id);
// The helper macro is undefined straight after its single use. That keeps it from leaking into
// every file that includes this header, and it frees the name for reuse.
BREVLO_TEXT_IDS(BREVLO_TEXT_ID_CONSTANT)
#undef BREVLO_TEXT_ID_CONSTANT

// The English text the program was written with; empty for an id without a name here.
inline const char* English(StringsList::String id) {
    // The switch runs on the plain integer because StringsList::String is an enum class with no
    // enumerators. Case labels must be integer constants, and the table's numbers are written as
    // integer literals. Inside the macro below, the parameter called id shadows this function's
    // own argument. So case id: expands to the literal number from the table entry, never to the
    // value being looked up.
    switch (StringsList::Number(id)) {
// Each entry expands to one case label followed by the return of its string literal. The name
// argument goes unused here, so the lookup depends only on the number. String literals have static
// storage, so the returned pointer stays valid for the whole run and the caller must not free it.
#define BREVLO_TEXT_ID_ENGLISH(name, id, english)                                                  \
    case id:                                                                                       \
        return english;
        // For X(FileTooLarge, 275, "is larger than [PARAM] bytes") the expansion is case 275:
        // return "is larger than [PARAM] bytes";. Placeholders such as [PARAM], [VALUE] or
        // [TIMEOUT] come back exactly as written. Filling them is the caller's job; FileStorage
        // does it, for example, through TextPlaces::Fill with the [PARAM] key. Two entries with
        // the same number would give a duplicate case value, so the compiler checks that the
        // numbers are unique.
        BREVLO_TEXT_IDS(BREVLO_TEXT_ID_ENGLISH)
#undef BREVLO_TEXT_ID_ENGLISH
    }
    // Any number with no entry in the table falls through to here and gets an empty text. That
    // covers StringsList::NoText (0), negative numbers, the gaps between entries (such as 13 and
    // 14, or 121 to 239), and anything above 389. The empty literal also has static storage, so
    // callers can treat the result the same way in every case.
    return "";
}
} // namespace TextId
