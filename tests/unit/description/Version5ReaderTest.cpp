#include "TestPaths.h"

#include "description/Cdevicedescriptioncontroller.h"
#include "description/RegistersList.h"
#include "description/RequestUserConfirmation.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {
// a-v6.dsx, b-v5.dsx and c-v6.dsx, read in this order.
class Version5Reader : public testing::Test {
protected:
    static void SetUpTestSuite() {
        devices = Cdevicedescriptioncontroller::LoadDeviceDescriptions(
            TestPaths::Fixtures(QStringLiteral("descriptors/v5-pool")));
    }
    static RegisterPtr Find(std::size_t device, const char* name) {
        return devices.at(device).FindRegister(QString::fromUtf8(name));
    }
    static std::vector<Device> devices;
};
std::vector<Device> Version5Reader::devices;

QString WritableText(const RegisterPtr& entry) {
    return RenderStatement(entry->GetConstraints().GetAccess().GetWritable());
}
} // namespace

TEST_F(Version5Reader, ReadsNoBeforeWriteRules) {
    ASSERT_EQ(devices.size(), 3u);
    // The same BeforeWriteRules element gives a confirmation in version 6 and nothing in 5.
    EXPECT_EQ(typeid(*Find(0, "SHARED")->GetSpecialDependency().GetBeforeWriteRule()),
              typeid(RequestUserConfirmation));
    const RegisterPtr confirmed = Find(1, "CONFIRMED");
    EXPECT_EQ(typeid(*confirmed->GetSpecialDependency().GetBeforeWriteRule()),
              typeid(BeforeWriteRule));
    // The rest of the SpecialDependency is read as in version 6.
    EXPECT_EQ(typeid(*confirmed->GetSpecialDependency().GetAfterWriteRule()),
              typeid(RegistersList));

    // A register with a base takes the base's after-write rule, but never a before-write rule.
    const RegisterPtr user = Find(1, "FROM_CONFIRMED");
    EXPECT_EQ(user->GetSpecialDependency().GetAfterWriteRule(),
              confirmed->GetSpecialDependency().GetAfterWriteRule());
    EXPECT_EQ(typeid(*user->GetSpecialDependency().GetBeforeWriteRule()), typeid(BeforeWriteRule));
}

TEST_F(Version5Reader, KeepsItsOwnRegisterPool) {
    ASSERT_EQ(devices.size(), 3u);
    // A version 5 register cannot take a version 6 register read earlier as its base ...
    EXPECT_EQ(typeid(*Find(1, "CROSS")->GetConstraints().GetAccess().GetWritable()),
              typeid(Statement));
    // ... and a version 6 register cannot take a version 5 one ...
    EXPECT_EQ(typeid(*Find(2, "BACK")->GetConstraints().GetAccess().GetWritable()),
              typeid(Statement));
    // ... while within each generation base registers work across files.
    EXPECT_EQ(WritableText(Find(2, "FROM_SHARED")), QStringLiteral("FROM_V6"));
    // A version 6 register with base registers takes its confirmation too.
    EXPECT_EQ(typeid(*Find(2, "FROM_SHARED")->GetSpecialDependency().GetBeforeWriteRule()),
              typeid(RequestUserConfirmation));
}
