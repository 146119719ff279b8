#include "ControllerFixture.h"
#include "ResultPrinting.h"
#include "communication/Cbatchcontroller.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/TextId.h"

using Ccommunicationcontroller::ResultCode;

namespace {

using Cbatchcontroller::RawValues;
using Cregisterslogiccontroller::GetCachedValue;
using Cregisterslogiccontroller::NoValue;

RegisterIdentifications List(const QStringList& names) {
    RegisterIdentifications list;
    for (const QString& name : names)
        list.emplace_back(name);
    return list;
}

QStringList Names(const RegisterIdentifications& list) {
    QStringList names;
    for (const RegisterIdentification& item : list)
        names << item.GetUniqueIdentifier();
    return names;
}

// The BX-20 of the fixtures on the scripted line, loaded from a file as the batch page loads it.
class BatchControllerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Cconfigurationcontroller::SetCurrentDevice(
            Cdevicedescriptioncontroller::ReadDescriptionFile(
                TestPaths::Fixtures("batch/BX-20.dsx")));
        device.SetUnlockAddress(344);
        device.SetRegister(345, 1234);
    }
    void TearDown() override {
        Cbatchcontroller::ResetForTests();
        ControllerTest::TearDown();
    }

    // A file as the configuration page saves it, with a key of no register of the BX-20.
    void LoadFile(qint64 mode = 1) {
        Cbatchcontroller::LoadBatch(
            List({"DEVICE_ID", "SLAVE_ADDRESS", "MODE", "GAIN", "NOTE", "STATE", "TAG_LO", "TAG_HI",
                  "GHOST", "UNLOCK_CODE", "PASSWORD", "TAG"}),
            {2848, 1, mode, 250, 7, 9, 5678, 1234, 3, 0, 1234, 12345678});
    }
};

TEST_F(BatchControllerTest, TheBatchListHoldsTheShownWritableRegistersOfTheFileInFileOrder) {
    LoadFile();
    EXPECT_EQ(Names(Cbatchcontroller::BatchList()),
              QStringList({"SLAVE_ADDRESS", "MODE", "GAIN", "TAG"}));
    // Every value is stored, also those of registers that are not shown or do not exist.
    EXPECT_EQ(GetCachedValue("NOTE"), 7);
    EXPECT_EQ(GetCachedValue("GHOST"), 3);
    EXPECT_TRUE(line->written.empty()) << "loading reads and writes nothing";

    // Writable under the file's values only: with MODE 2 the gain is left out.
    LoadFile(2);
    EXPECT_EQ(Names(Cbatchcontroller::BatchList()), QStringList({"SLAVE_ADDRESS", "MODE", "TAG"}));
}

// The address register of the list is left to WriteAddress: a device that took the file's
// address at once would not hear the rest of the write.
TEST_F(BatchControllerTest, AWriteSendsEveryRegisterOfTheListAndThePartsOfVirtualOnes) {
    LoadFile();
    const Cbatchcontroller::WriteResult outcome =
        Cbatchcontroller::BatchWrite({9, 1, 250, 87654321});
    EXPECT_TRUE(outcome.invalidEntry.isEmpty());
    EXPECT_EQ(outcome.code, ResultCode::Success);
    EXPECT_EQ(Names(outcome.written), QStringList({"MODE", "GAIN", "TAG", "TAG_LO", "TAG_HI"}));
    EXPECT_EQ(outcome.writtenValues, RawValues({1, 250, 87654321, 4321, 8765}));
    EXPECT_EQ(Sent(), QStringList({"5:6:20", "5:6:21", "5:6:30", "5:6:31"}));
    EXPECT_NE(device.Register(10), 9);
    EXPECT_EQ(device.Register(30), 4321);
    EXPECT_EQ(device.Register(31), 8765);
    // Written unchanged values too: nothing is pending afterwards.
    EXPECT_FALSE(Cbatchcontroller::HasPendingChanges({9, 1, 250, 87654321}));
    EXPECT_TRUE(Cbatchcontroller::HasPendingChanges({9, 1, 251, 87654321}));
}

TEST_F(BatchControllerTest, AnInvalidOrOutOfRangeValueSendsNothingButStaysStored) {
    LoadFile();
    const Cbatchcontroller::WriteResult empty = Cbatchcontroller::BatchWrite({1, 0, NoValue, 5});
    EXPECT_EQ(empty.invalidEntry, S(TextId::ValueNotValid).replace("[PARAM]", "GAIN"));
    EXPECT_TRUE(line->written.empty());
    EXPECT_EQ(GetCachedValue("MODE"), 0);

    const Cbatchcontroller::WriteResult high = Cbatchcontroller::BatchWrite({1, 0, 1001, 5});
    EXPECT_EQ(high.invalidEntry,
              S(TextId::ValueOutOfRange).replace("[PARAM]", "GAIN").replace("[VALUE]", "1001"));
    EXPECT_TRUE(line->written.empty());
    EXPECT_EQ(GetCachedValue("GAIN"), 1001);
    EXPECT_FALSE(Cbatchcontroller::HasPendingChanges({1, 0, 1001, 5}));
}

// The gain was writable when the file was loaded; a first pass stores MODE 2, under which it is
// not. Every device of the batch still gets the same configuration.
TEST_F(BatchControllerTest, ARegisterWhoseWritableConditionStoppedHoldingIsStillWritten) {
    LoadFile();
    ASSERT_EQ(Cbatchcontroller::BatchWrite({1, 2, 300, 5}).code, ResultCode::Success);
    ASSERT_FALSE(Cregisterslogiccontroller::IsWritable("GAIN"));
    line->written.clear();
    device.SetRegister(21, 0);
    const Cbatchcontroller::WriteResult second = Cbatchcontroller::BatchWrite({1, 2, 300, 5});
    EXPECT_EQ(second.code, ResultCode::Success);
    EXPECT_EQ(device.Register(21), 300);
    EXPECT_EQ(Names(Cbatchcontroller::BatchList()),
              QStringList({"SLAVE_ADDRESS", "MODE", "GAIN", "TAG"}));
}

TEST_F(BatchControllerTest, TheAddressGoesIntoTheAddressRegisterAtTheSettingsSlaveAddress) {
    LoadFile();
    EXPECT_EQ(Cbatchcontroller::WriteAddress(17), ResultCode::Success);
    EXPECT_EQ(Sent(), QStringList({"5:6:10"}));
    EXPECT_EQ(device.Register(10), 17);
    EXPECT_EQ(device.SlaveAddress(), 5);
}

} // namespace
