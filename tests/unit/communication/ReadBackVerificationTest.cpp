#include "communication/ReadBackVerification.h"
#include "ControllerFixture.h"
#include "ResultPrinting.h"
#include "description/Cdevicedescriptioncontroller.h"

using Ccommunicationcontroller::ResultCode;

namespace {

using ReadBackVerification::Outcome;

// The BX-20 of the fixtures on the scripted line, after a write.
class ReadBackVerificationTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Cconfigurationcontroller::SetCurrentDevice(
            Cdevicedescriptioncontroller::ReadDescriptionFile(
                TestPaths::Fixtures("batch/BX-20.dsx")));
        device.SetRegister(20, 1);
        device.SetRegister(21, 0xFFFF);
        device.SetRegister(22, 8);
        device.SetRegister(30, 5678);
        device.SetRegister(31, 1234);
    }

    static RegisterIdentifications List(const QStringList& names) {
        RegisterIdentifications list;
        for (const QString& name : names)
            list.emplace_back(name);
        return list;
    }

    static std::vector<Outcome> Outcomes(const ReadBackVerification::Result& result) {
        std::vector<Outcome> results;
        for (const auto& check : result.checks)
            results.push_back(check.outcome);
        return results;
    }
};

TEST_F(ReadBackVerificationTest, EachRegisterIsComparedAsTheDeviceKeepsIt) {
    // Stale values in the store must not count as read.
    Cregisterslogiccontroller::SetCachedValue("NOTE", 7);
    const auto outcome = ReadBackVerification::Verify(
        List({"MODE", "GAIN", "NOTE", "TAG", "PASSWORD"}), {1, 65535, 7, 12345678, 1234});
    EXPECT_EQ(outcome.code, ResultCode::Success);
    // 65535 went out as the word FFFF and reads back as -1: the same word. The password the
    // read finds is the program's own, so it proves nothing.
    EXPECT_EQ(Outcomes(outcome),
              std::vector<Outcome>({Outcome::Match, Outcome::Match, Outcome::Mismatch,
                                    Outcome::Match, Outcome::NotReadBack}));
    EXPECT_EQ(outcome.checks[1].actual, -1);
    EXPECT_EQ(outcome.checks[2].actual, 8);
    EXPECT_EQ(outcome.checks[3].actual, 12345678);
    // Nothing made of this check (a record, a report, a log line) can show the password.
    EXPECT_EQ(outcome.checks[4].expected, Cregisterslogiccontroller::NoValue);
    EXPECT_EQ(outcome.checks[4].actual, Cregisterslogiccontroller::NoValue);
    EXPECT_FALSE(outcome.Passed());
}

TEST_F(ReadBackVerificationTest, ARegisterTheDeviceDoesNotAnswerIsNamedAndTheOthersStillChecked) {
    device.SetAddresses(std::set<uint16_t>{0, 1, 2, 10, 20, 21, 30, 31, 344, 345});
    const auto outcome =
        ReadBackVerification::Verify(List({"MODE", "NOTE", "TAG"}), {1, 8, 12345678});
    EXPECT_EQ(outcome.code, ResultCode::RegisterNotRead);
    EXPECT_EQ(Outcomes(outcome),
              std::vector<Outcome>({Outcome::Match, Outcome::NotRead, Outcome::Match}));
    EXPECT_FALSE(outcome.Passed());

    const auto good = ReadBackVerification::Verify(List({"MODE", "TAG"}), {1, 12345678});
    EXPECT_TRUE(good.Passed());
}

} // namespace
