/*
 * Builds the text the configuration page would show for one screen, using only the register logic.
 * It lists the identifiers of the screen's dependencies, then editor lines for the displayable
 * screen registers and for the related registers. It ends with the rendered limits of the first
 * displayable register when that register is writable. Everything goes into one list joined with
 * newlines, so the order of the calls is part of the result.
 */
#include "ScreenDisplay.h"

#include "logic/Cregisterslogiccontroller.h"

#include <QStringList>

namespace ScreenDisplay {

namespace {

namespace Logic = Cregisterslogiccontroller;

// Two passes over the same list. The first gives the composed value and display text of every
// entry. The second gives choices, writability (w or r) and dynamism (d or s). So each list yields
// all its texts before any of its flags.
void FillEditor(const RegisterIdentifications& list, QStringList& shown) {
    for (const RegisterIdentification& entry : list) {
        const QString& identifier = entry.GetUniqueIdentifier();
        Logic::ComposeVirtualValue(identifier);
        shown.append(identifier + QLatin1Char('=') + Logic::DisplayText(identifier));
    }
    for (const RegisterIdentification& entry : list) {
        const QString& identifier = entry.GetUniqueIdentifier();
        shown.append(Logic::EnumerationTexts(identifier).join(QLatin1Char('|')));
        shown.append(Logic::IsWritable(identifier) ? QStringLiteral("w") : QStringLiteral("r"));
        // A dynamic register would be discarded here and read again; the values stay so
        // that every round shows the same.
        shown.append(Logic::IsDynamic(identifier) ? QStringLiteral("d") : QStringLiteral("s"));
    }
}

} // namespace

QString Show(const RegisterIdentifications& screen) {
    QStringList shown;
    // Dependencies collected with false are listed by identifier only. Those collected with true
    // become the related registers that get editor lines.
    for (const auto& entry : Logic::CollectDependencies(screen, false))
        shown.append(entry.GetUniqueIdentifier());
    const RegisterIdentifications related = Logic::CollectDependencies(screen, true);
    RegisterIdentifications displayable;
    // Screen entries whose displayable condition fails are left out of the editor lines and of the
    // limits.
    for (const RegisterIdentification& entry : screen)
        if (Logic::IsDisplayable(entry.GetUniqueIdentifier()))
            displayable.push_back(entry);
    FillEditor(displayable, shown);
    FillEditor(related, shown);
    // Limits are rendered only for the first displayable register, and only if it is writable. A
    // screen with no displayable entry adds nothing here.
    if (!displayable.empty()) {
        const QString& first = displayable.front().GetUniqueIdentifier();
        if (Logic::IsWritable(first)) {
            const RegisterPtr reg = Logic::FindRegister(first);
            shown.append(RenderStatement(reg->GetConstraints().GetRange().GetLowerLimit()));
            shown.append(RenderStatement(reg->GetConstraints().GetRange().GetUpperLimit()));
        }
    }
    return shown.join(QLatin1Char('\n'));
}

} // namespace ScreenDisplay
