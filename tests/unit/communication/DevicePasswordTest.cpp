/*
 * Checks that a password typed as text matches the 16-bit word the device holds, and that the
 * check against the device says Matches, Differs or NotRead. The last case arises when the
 * password register cannot be read, and the controller then records why.
 */
#include "communication/DevicePassword.h"
#include "ControllerFixture.h"

namespace {

TEST(DevicePassword, ThePresentedTextStandsForTheWordTheDeviceHolds) {
    struct Case {
        const char* password;
        qint16 word;
        bool matches;
    };
    // Text is taken as a 16-bit value: 40000 − 65536 = −25536 and 65535 → −1. 65536 does not match
    // 0, and text that is empty or not a number matches nothing.
    const Case cases[] = {
        {"1234", 1234, true},
        {"1235", 1234, false},
        {"", 0, false},
        {"0", 0, true},
        {"-1", -1, true},
        {"abc", 0, false},
        // The device keeps 16 bits: 40000 is read back as -25536.
        {"40000", -25536, true},
        {"65535", -1, true},
        {"65536", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DevicePassword::Matches(QString::fromLatin1(c.password), c.word), c.matches)
            << c.password << " / " << c.word;
}

class DevicePasswordCheckTest : public ControllerTest {};

// A password that cannot be read is no password: never a match, not even for "0".
TEST_F(DevicePasswordCheckTest, ThePasswordOfTheDeviceIsComparedOnlyWhenRead) {
    // 40000 is stored and read back as −25536, so only the text "40000" matches it, not "4000".
    device.SetRegister(SimulatedDevice::PasswordAddress, 40000);
    Cconfigurationcontroller::SetDevicePassword("40000");
    EXPECT_EQ(DevicePassword::AgainstDevice(), DevicePassword::Check::Matches);
    Cconfigurationcontroller::SetDevicePassword("4000");
    EXPECT_EQ(DevicePassword::AgainstDevice(), DevicePassword::Check::Differs);

    SimulatorFaults silent;
    silent.silent = true;
    // A silent device gives no answer, so even "0" cannot count as a match.
    device.SetFaults(silent);
    Cconfigurationcontroller::SetDevicePassword("0");
    EXPECT_EQ(DevicePassword::AgainstDevice(), DevicePassword::Check::NotRead);
    EXPECT_EQ(Ccommunicationcontroller::LastFailure().kind, CommunicationFailure::Kind::NoAnswer);
}

} // namespace
