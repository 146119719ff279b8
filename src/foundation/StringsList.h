#pragma once

// Identifier of a text of the language tables; the n-th text of a language file is
// identifier n. The program names its texts by number (GetString(63)).
namespace StringsList {
using String = int;
constexpr String NoText = 0;
} // namespace StringsList
