#pragma once

// Identifier of a text of the language tables; the n-th text of a language file is
// identifier n. The program names its texts through TextId (foundation/TextId.h).
namespace StringsList {
using String = int;
constexpr String NoText = 0;
} // namespace StringsList
