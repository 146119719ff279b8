/*
 * Fills place names in one left-to-right pass, each time replacing the earliest match and resuming
 * just past it, so inserted data is never searched again.
 */
#include "foundation/TextPlaces.h"

namespace TextPlaces {

QString Fill(const QString& text, const Places& places) {
    QString filled;
    qsizetype at = 0;
    while (at < text.size()) {
        // The place named first from here on.
        qsizetype nearest = -1;
        const std::pair<QString, QString>* place = nullptr;
        for (const auto& candidate : places) {
            const qsizetype found = text.indexOf(candidate.first, at);
            // When two names start at the same position, the entry listed first in places wins,
            // because only a strictly smaller position replaces the choice.
            if (found >= 0 && (nearest < 0 || found < nearest)) {
                nearest = found;
                place = &candidate;
            }
        }
        if (!place)
            break;
        filled += QStringView(text).mid(at, nearest - at);
        filled += place->second;
        at = nearest + place->first.size();
    }
    filled += QStringView(text).mid(at);
    return filled;
}

} // namespace TextPlaces
