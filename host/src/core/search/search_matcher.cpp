#include "core/search/search_matcher.h"

#include <re2/re2.h>
#include <string.h>

#include <algorithm>
#include <cstring>

#include "core/search/search_messages.h"
#include "core/search/word_chars.h"

namespace lorvane {
namespace {

unsigned char asciiLower(unsigned char c) {
  return static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
}

// A plain loop the compiler turns into vector code: folding first and then searching bytes is
// several times faster than a folding comparison at every position.
void foldAscii(std::string_view text, std::string& into) {
  into.resize(text.size());
  const auto* from = reinterpret_cast<const unsigned char*>(text.data());
  auto* to = reinterpret_cast<unsigned char*>(into.data());
  for (size_t i = 0; i < text.size(); ++i) to[i] = asciiLower(from[i]);
}

size_t nextCharStart(std::string_view text, size_t i) {
  size_t length = 0;
  decodeAt(text, i, &length);
  return i + length;
}

// Matches of `needle` in `haystack`; offsets are the same in the folded and original text.
void findBytes(std::string_view haystack, std::string_view original, std::string_view needle,
               WordRule words, size_t limit, std::vector<MatchSpan>& into) {
  size_t from = 0;
  size_t found = 0;
  while (found < limit && from + needle.size() <= haystack.size()) {
    const void* hit = ::memmem(haystack.data() + from, haystack.size() - from, needle.data(),
                               needle.size());
    if (hit == nullptr) return;
    const size_t start = static_cast<size_t>(static_cast<const char*>(hit) - haystack.data());
    const MatchSpan span{start, start + needle.size()};
    if (words == WordRule::kWholeWord && !isWholeWord(original, span.start, span.end)) {
      from = nextCharStart(original, start);
      continue;
    }
    into.push_back(span);
    ++found;
    from = span.end;
  }
}

}  // namespace

SearchMatcher::~SearchMatcher() = default;

std::variant<std::shared_ptr<const SearchMatcher>, std::string> SearchMatcher::compile(
    const SearchQuery& query) {
  if (query.text.empty()) return std::string(kEmptyQuery);
  std::shared_ptr<SearchMatcher> matcher(new SearchMatcher());
  matcher->words_ = query.words;
  const CaseFolding folding = query.letterCase == LetterCase::kMatched
                                  ? CaseFolding::kNone
                                  : caseFoldingNeeded(query.text);
  const bool hasLineEnd = query.text.find('\n') != std::string::npos;
  if (query.kind == QueryKind::kLiteral && folding != CaseFolding::kUnicode && !hasLineEnd) {
    matcher->engine_ = folding == CaseFolding::kNone ? Engine::kBytes : Engine::kAsciiFolded;
    matcher->needle_ = query.text;
    if (folding == CaseFolding::kAsciiOnly) {
      for (char& c : matcher->needle_) c = static_cast<char>(asciiLower(static_cast<unsigned char>(c)));
    }
    return std::shared_ptr<const SearchMatcher>(std::move(matcher));
  }

  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingUTF8);
  options.set_log_errors(false);
  options.set_case_sensitive(query.letterCase == LetterCase::kMatched);
  // A hit is one line: no match may take in a line end, whatever the pattern says.
  options.set_never_nl(true);
  options.set_literal(query.kind == QueryKind::kLiteral);
  options.set_max_mem(64 << 20);
  // ^ and $ at each line's ends, as a reader expects of a pattern typed against lines.
  const std::string pattern =
      query.kind == QueryKind::kRegex ? "(?m:" + query.text + ")" : query.text;
  auto regex = std::make_unique<RE2>(pattern, options);
  if (!regex->ok()) {
    // The wrapper is ours; describe the pattern as the user typed it.
    RE2 plain(query.text, options);
    return std::string(kInvalidRegexPrefix) + (plain.ok() ? regex->error() : plain.error());
  }
  matcher->engine_ = Engine::kRegex;
  matcher->regex_ = std::move(regex);
  return std::shared_ptr<const SearchMatcher>(std::move(matcher));
}

bool SearchMatcher::wholeWordOk(std::string_view text, MatchSpan span) const {
  return words_ == WordRule::kAnywhere || isWholeWord(text, span.start, span.end);
}

void SearchMatcher::findAll(std::string_view text, size_t limit, std::vector<MatchSpan>& into,
                            std::string& scratch) const {
  if (limit == 0 || text.empty()) return;
  switch (engine_) {
    case Engine::kBytes:
      findBytes(text, text, needle_, words_, limit, into);
      return;
    case Engine::kAsciiFolded:
      foldAscii(text, scratch);
      findBytes(scratch, text, needle_, words_, limit, into);
      return;
    case Engine::kRegex:
      break;
  }
  const re2::StringPiece whole(text.data(), text.size());
  re2::StringPiece match;
  size_t from = 0;
  size_t found = 0;
  while (found < limit && from <= text.size()) {
    if (!regex_->Match(whole, from, text.size(), RE2::UNANCHORED, &match, 1)) return;
    const size_t start = static_cast<size_t>(match.data() - text.data());
    const MatchSpan span{start, start + match.size()};
    if (span.start == span.end || !wholeWordOk(text, span)) {
      // An empty match marks no text; a match inside a word is tried again one character on.
      if (start >= text.size()) return;
      from = nextCharStart(text, start);
      continue;
    }
    into.push_back(span);
    ++found;
    from = span.end;
  }
}

}  // namespace lorvane
