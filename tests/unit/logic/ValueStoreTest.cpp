/*
 * Checks the logic value cache alone and how Cconfigurationcontroller::SetCurrentDevice resets it.
 * Each test builds a Device by hand with physical registers UNLOCK, PWD and PV, and names UNLOCK
 * and PWD as its protection registers. Setting a device clears every cached value, and it writes
 * the device's default password into PWD when that text is a decimal number. SetUp and TearDown
 * reset both controllers so no value or device carries over between tests.
 */
#include "description/Device.h"
#include "description/PhysicalRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <gtest/gtest.h>

namespace {

namespace Logic = Cregisterslogiccontroller;

// The identifier fills all three name fields of PhysicalInformation; only it and the address
// matter here.
RegisterPtr Physical(const QString& id, std::uint16_t address) {
    return std::make_shared<PhysicalRegister>(SpecialDependency(), Constraints(),
                                              VisualFormatting(),
                                              PhysicalInformation(id, id, id, QString(), address));
}

// The password register PWD is the one SetCurrentDevice seeds from defaultPassword.
Device DeviceWithPassword(std::uint16_t identifier, const QString& defaultPassword) {
    DeviceRegisters registers({Physical(QStringLiteral("UNLOCK"), 10),
                               Physical(QStringLiteral("PWD"), 11),
                               Physical(QStringLiteral("PV"), 12)},
                              IdentificationRegisters(), CommunicationRegisters(),
                              ProtectionRegisters(QStringLiteral("UNLOCK"), QStringLiteral("PWD")));
    return Device(DeviceIdentification(identifier, 1, 2, 3), About(), defaultPassword,
                  std::move(registers), Communication());
}

class ValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Cconfigurationcontroller::ResetForTests();
        Logic::ResetForTests();
    }
    // Resetting again after each test keeps the shared controllers clean for suites that run
    // later.
    void TearDown() override { SetUp(); }
};

// NoValue is the largest 64-bit value, so storing it reads the same as storing nothing.
// Identifiers match exactly, values beyond 32 bits survive, and ClearCachedValues removes
// everything.
TEST_F(ValueStoreTest, MissingAndDiscardedValuesReadAsNoValue) {
    EXPECT_EQ(Logic::NoValue, 9223372036854775807LL);
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PV")), Logic::NoValue);
    Logic::SetCachedValue(QStringLiteral("PV"), -5);
    Logic::SetCachedValue(QStringLiteral("BIG"), 4294967301LL);
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PV")), -5);
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("pv")), Logic::NoValue); // exact identifiers
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("BIG")), 4294967301LL);
    Logic::SetCachedValue(QStringLiteral("PV"), Logic::NoValue);
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PV")), Logic::NoValue);
    Logic::ClearCachedValues();
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("BIG")), Logic::NoValue);
}

// The password typed earlier is replaced by the device's "1234", and only PWD holds a value
// afterwards; even UNLOCK is cleared.
TEST_F(ValueStoreTest, NewCurrentDeviceKeepsOnlyItsPasswordRegister) {
    Cconfigurationcontroller::SetDevicePassword(QStringLiteral("999")); // typed by the user
    Logic::SetCachedValue(QStringLiteral("PV"), 42);
    Logic::SetCachedValue(QStringLiteral("OTHER"), 7);

    Cconfigurationcontroller::SetCurrentDevice(DeviceWithPassword(21, QStringLiteral("1234")));
    EXPECT_EQ(
        Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier(), 21);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), QStringLiteral("1234"));
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PWD")), 1234);
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PV")), Logic::NoValue);
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("OTHER")), Logic::NoValue);
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("UNLOCK")), Logic::NoValue);
}

// An empty text, a text with letters and a number beyond 64 bits all leave PWD without a value,
// while the password text itself is kept as given.
TEST_F(ValueStoreTest, PasswordThatIsNotADecimalNumberGivesNoValue) {
    const struct { const char* password; } cases[] = {{""}, {"12ab"}, {"99999999999999999999"}};
    for (const auto& c : cases) {
        Logic::SetCachedValue(QStringLiteral("PV"), 42);
        Cconfigurationcontroller::SetCurrentDevice(
            DeviceWithPassword(5, QString::fromLatin1(c.password)));
        EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), QString::fromLatin1(c.password));
        EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PWD")), Logic::NoValue) << c.password;
        EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PV")), Logic::NoValue) << c.password;
    }
}

// Before any device is set, the current device has identifier 0. Setting an empty Device clears
// the password and the store.
TEST_F(ValueStoreTest, EmptyDeviceIsTheStartValueAndClearsTheStore) {
    EXPECT_EQ(
        Cconfigurationcontroller::GetCurrentDevice().GetIdentification().GetDeviceIdentifier(), 0);
    Cconfigurationcontroller::SetCurrentDevice(DeviceWithPassword(21, QStringLiteral("1")));
    Cconfigurationcontroller::SetCurrentDevice(Device());
    EXPECT_TRUE(Cconfigurationcontroller::GetDevicePassword().isEmpty());
    EXPECT_EQ(Logic::GetCachedValue(QStringLiteral("PWD")), Logic::NoValue);
}

} // namespace
