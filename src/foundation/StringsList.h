#pragma once

// Identifier of a text of the language tables; the n-th text of a language file is
// identifier n. Its own type, so that a number never passes for a text by accident: the
// program names its texts through TextId (foundation/TextId.h), and only the reading of the
// language files turns numbers into identifiers (FromNumber).
namespace StringsList {
enum class String : int {};
constexpr String NoText = String{0};
constexpr int Number(String id) {
    return static_cast<int>(id);
}
constexpr String FromNumber(int number) {
    return String{number};
}
} // namespace StringsList
