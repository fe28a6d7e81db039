#pragma once

#include <cstddef>
#include <string_view>

namespace lorvane {

// Whether a character joins its neighbours into one word, for whole-word matching. Letters,
// digits and the underscore of spaced scripts (Latin, Greek, Cyrillic, Hangul, ...) do. Chinese
// and Japanese characters do not: that text has no spaces, so each of its characters is a word
// edge and a whole-word search for a Chinese term finds it inside a sentence, while "test"
// still does not match inside "testing". Punctuation, symbols and spaces of any script do not.
bool isWordChar(char32_t c);

// True when none of a match's ends joins a word: the character before `start` and the one at
// `start`, and the last one before `end` and the one at `end`, are never both word characters.
// `text` is UTF-8; `start` and `end` lie on character boundaries. Safe from any thread.
bool isWholeWord(std::string_view text, size_t start, size_t end);

// Whether the text of `query` (UTF-8) is the same in every letter case. Chinese, Japanese and
// Korean characters, digits and punctuation have no case; an ASCII letter or any other letter
// may have. Used to pick the fast literal search.
enum class CaseFolding { kNone, kAsciiOnly, kUnicode };
CaseFolding caseFoldingNeeded(std::string_view query);

// The code point starting at `text[i]` (U+FFFD for an ill-formed byte) and its length.
char32_t decodeAt(std::string_view text, size_t i, size_t* length);

}  // namespace lorvane
