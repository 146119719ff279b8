#pragma once

#include <QString>
#include <utility>
#include <vector>

// Texts of the language files name the places where data goes: [PARAM], [VALUE] and the like.
namespace TextPlaces {

using Places = std::vector<std::pair<QString, QString>>;

// Puts each place's data where the text names the place, in one pass over the text: data that
// itself holds a place name (a port or file called "[VALUE]") stays as it is.
QString Fill(const QString& text, const Places& places);

} // namespace TextPlaces
