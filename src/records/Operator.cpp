#include "records/Operator.h"

#include "foundation/ApplicationFolder.h"
#include "foundation/IniFile.h"

#include <pwd.h>
#include <unistd.h>

namespace Operator {

QString Name() {
    const IniFile settings(ApplicationFolder::Sub(QStringLiteral("default.ini")));
    QString named =
        settings.ReadText(QStringLiteral("INTERFACE"), QStringLiteral("OPERATOR")).trimmed();
    if (!named.isEmpty())
        return named;
    // The account, not $USER: the environment is the caller's to change, and getlogin() needs
    // a controlling terminal, which a program started from the desktop has not.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace Operator
