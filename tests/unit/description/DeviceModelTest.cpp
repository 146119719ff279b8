/*
 * Checks the in-memory Device model built straight from constructors, with no file loading. The
 * helpers make shared physical and virtual registers with default parts and wrap a register list
 * in a Device. ExpectBlank checks the object a failed lookup returns. The tests cover lookup by
 * identifier and by address, copies, the default Device and the ordering of DeviceIdentification.
 */
#include "description/Device.h"
#include "description/PhysicalRegister.h"
#include "description/VirtualRegister.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {
// Only the identifier and address are set; the other PhysicalInformation texts stay null.
RegisterPtr Physical(const char* id, std::uint16_t address) {
    return std::make_shared<PhysicalRegister>(
        SpecialDependency(), Constraints(), VisualFormatting(),
        PhysicalInformation(QString::fromUtf8(id), QString(), QString(), QString(), address));
}
// Each virtual register gets its own empty Composition.
RegisterPtr Virtual(const char* id) {
    return std::make_shared<VirtualRegister>(
        SpecialDependency(), Constraints(), VisualFormatting(),
        VirtualInformation(QString::fromUtf8(id), QString(), QString(), QString()),
        std::make_shared<Composition>());
}
// Only the register list is filled; the other three DeviceRegisters arguments are empty.
Device MakeDevice(RegisterList registers) {
    return Device(DeviceIdentification(1, 2, 3, 4), About(), QStringLiteral("1234"),
                  DeviceRegisters(std::move(registers), {}, {}, {}), Communication());
}
// A failed lookup must return a non-null base Register with no information, whose statements and
// rules are the base types, so the result can be dereferenced without a null check.
void ExpectBlank(const RegisterPtr& found) {
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetInformation(), nullptr);
    // typeid on the dereferenced pointer gives the dynamic type, so a PhysicalRegister or
    // VirtualRegister would fail here.
    EXPECT_EQ(typeid(*found), typeid(Register));
    const Access& access = found->GetConstraints().GetAccess();
    EXPECT_EQ(typeid(*access.GetWritable()), typeid(Statement));
    EXPECT_EQ(typeid(*access.GetDisplayable()), typeid(Statement));
    EXPECT_EQ(typeid(*found->GetConstraints().GetRange().GetUpperLimit()), typeid(Statement));
    EXPECT_EQ(typeid(*found->GetSpecialDependency().GetBeforeWriteRule()), typeid(BeforeWriteRule));
    EXPECT_EQ(typeid(*found->GetVisualFormatting().GetComplexRepresentation()),
              typeid(ComplexRepresentation));
}
} // namespace

TEST(DeviceModel, FindRegisterTakesTheFirstMatchAndIsCaseSensitive) {
    RegisterPtr first = Physical("PV", 10);
    Device device = MakeDevice({first, Physical("PV", 11), Virtual("PV")});
    // Two physical registers and a virtual one share PV, and the lookup must return the very first
    // pointer. Lowercase pv and an empty identifier both give the blank register.
    EXPECT_EQ(device.FindRegister(QStringLiteral("PV")), first);
    ExpectBlank(device.FindRegister(QStringLiteral("pv")));
    ExpectBlank(device.FindRegister(QString()));
}

TEST(DeviceModel, FindPhysicalRegisterSkipsVirtualRegisters) {
    RegisterPtr physical = Physical("ADDR", 0);
    Device device = MakeDevice({Virtual("V"), physical});
    // The virtual register comes first, yet only the physical one matches address 0. An empty
    // device, a device with only virtual registers and an unused address all give the blank.
    EXPECT_EQ(device.FindPhysicalRegister(0), physical);
    ExpectBlank(Device().FindPhysicalRegister(0));
    ExpectBlank(MakeDevice({Virtual("V")}).FindPhysicalRegister(0));
    ExpectBlank(device.FindPhysicalRegister(65535));
}

TEST(DeviceModel, CopiesShareTheRegisterObjects) {
    Device device = MakeDevice({Physical("A", 1)});
    const Device& copy = device;
    EXPECT_EQ(&copy.GetRegisters().GetRegisters(), &device.GetRegisters().GetRegisters());
    EXPECT_EQ(copy.FindRegister(QStringLiteral("A")), device.FindRegister(QStringLiteral("A")));
}

TEST(DeviceModel, DefaultDeviceIsEmpty) {
    Device device;
    EXPECT_EQ(device.GetIdentification().GetDeviceIdentifier(), 0);
    EXPECT_TRUE(device.GetRegisters().GetRegisters().empty());
    EXPECT_TRUE(device.GetRegisters().GetProtection().GetAutentication().isEmpty());
    EXPECT_TRUE(device.GetCommunication().GetSupportedCommands().empty());
    EXPECT_TRUE(device.GetDefaultPassword().isEmpty());
}

// Equal device identifiers make neither side less than the other, even though the other three
// numbers differ. 0x7FFF below 0xFFFF shows the field is compared unsigned.
TEST(DeviceIdentification, OrderedByUnsignedDeviceIdentifierAlone) {
    DeviceIdentification a(7, 1, 1, 1), b(7, 9, 9, 9);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(DeviceIdentification(0x7FFF, 0, 0, 0) < DeviceIdentification(0xFFFF, 0, 0, 0));
    EXPECT_FALSE(DeviceIdentification(0xFFFF, 0, 0, 0) < DeviceIdentification(0x7FFF, 0, 0, 0));
}
