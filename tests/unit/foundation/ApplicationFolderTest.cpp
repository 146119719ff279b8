/*
 * Checks that the application folder is an existing folder by default, that an override moves Sub
 * paths under the new folder, and that an empty override restores the default.
 */
#include "foundation/ApplicationFolder.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ApplicationFolder, DefaultsToExecutableFolderAndCanBeOverridden) {
    const QString own = ApplicationFolder::Path();
    EXPECT_TRUE(QDir(own).exists());
    ApplicationFolder::SetOverride(QStringLiteral("/tmp/somewhere"));
    EXPECT_EQ(ApplicationFolder::Sub(QStringLiteral("strings")),
              QStringLiteral("/tmp/somewhere/strings"));
    ApplicationFolder::SetOverride(QString());
    EXPECT_EQ(ApplicationFolder::Path(), own);
}
