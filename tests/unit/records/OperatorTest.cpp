/*
 * Checks that Operator::Name takes the person from OPERATOR in the [INTERFACE] section of
 * default.ini, with the key matched in any case and the value trimmed. When the file, the key or a
 * non-blank value is missing, it falls back to the login name of the account. The fixture points
 * ApplicationFolder at a temporary folder, so each case writes its own default.ini there.
 */
#include "records/Operator.h"

#include "TestFiles.h"
#include "foundation/ApplicationFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

class OperatorTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Redirecting the folder keeps a real default.ini out of the test; TearDown sets an empty path
    // again.
    void SetUp() override { ApplicationFolder::SetOverride(folder.path()); }
    void TearDown() override { ApplicationFolder::SetOverride(QString()); }
};

// OPERATOR names the person; without it (no file, no key, a blank value) the account does,
// whatever the environment claims.
TEST_F(OperatorTest, TheSettingNamesThePersonElseTheLoginNameDoes) {
    // The expected fallback comes from the password database for the real user id, not from the
    // environment.
    const QString login = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
    const QByteArray user = qgetenv("USER");
    // USER is set to a different name so that a fallback read from the environment would fail; the
    // old value is put back after the cases.
    qputenv("USER", "someone-else");
    EXPECT_EQ(Operator::Name(), login) << "no default.ini";

    const struct {
        QByteArray ini;
        QString expected;
    } cases[] = {
        {"[INTERFACE]\nOPERATOR=Ana Souza\n", QStringLiteral("Ana Souza")},
        {"[INTERFACE]\noperator= J. Weber \n", QStringLiteral("J. Weber")},
        {"[INTERFACE]\nOPERATOR=\n", login},
        {"[INTERFACE]\nOPERATOR=  \n", login},
        {"[COMMUNICATION]\nOPERATOR=not here\n", login},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.ini.toStdString());
        TestFiles::Write(folder.filePath("default.ini"), item.ini);
        EXPECT_EQ(Operator::Name(), item.expected);
    }
    qputenv("USER", user);
}

} // namespace
