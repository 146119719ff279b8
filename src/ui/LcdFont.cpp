#include "ui/LcdFont.h"

#include <QStringList>

namespace LcdFont {

QString Family() {
    return QStringLiteral("LiquidCrystalQuenta");
}

void InstallSubstitutes() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Fourteen segments show letters as well as digits; mnemonics are made of both.
    QFont::insertSubstitutions(Family(),
                               {QStringLiteral("DSEG14 Classic"), QStringLiteral("DSEG14 Modern"),
                                QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
}

QFont At(qreal pointSize, bool bold) {
    InstallSubstitutes();
    QFont font(Family());
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace LcdFont
