/*
 * Test helpers that write description files and load them through Cdevicedescriptioncontroller.
 * DescriptionParts holds the text of each section of a minimal description, and Text() joins them
 * into one XML document, so a test edits one field and writes the result. RegisterElement builds
 * one physical register entry. DescriptionFolder owns a temporary folder: Write puts files in it,
 * Load reads the whole folder, and LoadError and LoadOne wrap Load for tests that expect a failure
 * or exactly one device.
 */
#pragma once

#include "description/Cdevicedescriptioncontroller.h"
#include "description/DescriptionError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The parts of a small version 6 description; each test changes the part it is about.
struct DescriptionParts {
    QString version = QStringLiteral("6"); // a null text leaves the attribute out
    QString identification =
        QStringLiteral("<FirmwareVersion>3</FirmwareVersion><HardwareVersion>2</HardwareVersion>"
                       "<Version>1</Version><DeviceIdentifier>77</DeviceIdentifier>");
    QString about = QStringLiteral("<ProductName>T-1</ProductName>");
    QString protection = QStringLiteral("<DefaultPassword>1234</DefaultPassword>");
    QString physical = QStringLiteral(
        "<R><PhysicalInformation><Address>1</Address><UniqueIdentifier>A</UniqueIdentifier>"
        "</PhysicalInformation></R>");
    QString virtuals; // no VirtualRegisters element when empty
    QString configuration = QStringLiteral(
        "<ProtectionRegisters><Autentication>A</Autentication><Personalization>A</Personalization>"
        "</ProtectionRegisters>");
    QString communication = QStringLiteral(
        "<SupportedProtocols><ModbusRTU><AllowsMultipleWrite>0</AllowsMultipleWrite>"
        "<AllowsMultipleRead>0</AllowsMultipleRead><DefaultWriteCommand>6</DefaultWriteCommand>"
        "<DefaultReadCommand>3</DefaultReadCommand></ModbusRTU></SupportedProtocols>");

    [[nodiscard]] QString Text() const {
        // Only a null version drops the attribute. An empty but non-null text still writes
        // version="".
        const QString attribute = version.isNull()
                                      ? QString()
                                      : QStringLiteral(" version=\"") + version + QLatin1Char('"');
        QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<Device") + attribute +
                       QStringLiteral(">\n<Identification>") + identification +
                       QStringLiteral("</Identification>\n<About>") + about +
                       QStringLiteral("</About>\n<Protection>") + protection +
                       QStringLiteral("</Protection>\n<Registers>\n<PhysicalRegisters>") +
                       physical + QStringLiteral("</PhysicalRegisters>\n");
        if (!virtuals.isEmpty())
            text += QStringLiteral("<VirtualRegisters>") + virtuals +
                    QStringLiteral("</VirtualRegisters>\n");
        return text + QStringLiteral("<ConfigurationRegisters>") + configuration +
               QStringLiteral("</ConfigurationRegisters>\n</Registers>\n<Communication>") +
               communication + QStringLiteral("</Communication>\n</Device>\n");
    }
};

// One physical register element with address and identifier plus further children.
inline QString RegisterElement(const char* identifier, int address, const QString& children = {}) {
    // The address fills %1 through its own arg() call, and the identifier and children fill %2 and
    // %3 in one multi-argument call. Inserted text is not scanned again, so a %N inside an
    // identifier stays as written.
    return QStringLiteral("<R><PhysicalInformation><Address>%1</Address><UniqueIdentifier>%2"
                          "</UniqueIdentifier></PhysicalInformation>%3</R>")
        .arg(address)
        .arg(QString::fromUtf8(identifier), children);
}

// A folder of description files that lives as long as the test.
class DescriptionFolder {
public:
    [[nodiscard]] QString Path() const { return folder.path(); }

    // Replaces any earlier file of that name. Folders in name must already exist, because QFile
    // does not create them. ASSERT_TRUE only returns from this void helper, so the calling test
    // goes on.
    void Write(const QString& name, const QString& content) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
    }

    // Reads every description file in the folder. A faulty file ends the load with the
    // DescriptionError that LoadError catches.
    [[nodiscard]] std::vector<Device> Load() const {
        return Cdevicedescriptioncontroller::LoadDeviceDescriptions(folder.path());
    }

    // The loader's error text; empty when the load succeeded.
    [[nodiscard]] QString LoadError() const {
        // Only DescriptionError is caught here; any other exception reaches the test.
        try {
            (void)Load(); // only whether it throws
        } catch (const DescriptionError& error) {
            return error.Message();
        }
        return QString();
    }

    // Reads one description made of the given parts.
    Device LoadOne(const DescriptionParts& parts) {
        // The file name is fixed, so a second call on the same folder replaces the earlier
        // description.
        Write(QStringLiteral("one.dsx"), parts.Text());
        std::vector<Device> devices = Load();
        EXPECT_EQ(devices.size(), 1u);
        // On a count mismatch the first device is still returned. Only an empty result falls back
        // to a default Device, so front() is never called on an empty vector.
        return devices.empty() ? Device() : devices.front();
    }

private:
    // QTemporaryDir removes the folder and its files when the helper is destroyed.
    QTemporaryDir folder;
};
