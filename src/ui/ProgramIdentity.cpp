#include "ui/ProgramIdentity.h"

namespace ProgramIdentity {
QString Title() {
    return QStringLiteral("Brevlo");
}
QString Version() {
    return QStringLiteral("1.1.2");
}
QString MakerAddress() {
    return QStringLiteral("https://brevlo.example/");
}
} // namespace ProgramIdentity
