#include "core/search/search_matcher.h"

#include <re2/re2.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

#include "core/search/search_messages.h"
#include "core/search/word_chars.h"

namespace lorvane {
namespace {

unsigned char asciiLower(unsigned char c) {
  return static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
}

size_t nextCharStart(std::string_view text, size_t i) {
  size_t length = 0;
  decodeAt(text, i, &length);
  return i + length;
}

// Whether `text` at `at` holds the needle: each byte, with the bits of its fold mask set, equals
// the needle's byte (0x20 for an ASCII letter when case is ignored, so both cases compare equal).
bool holdsAt(const unsigned char* text, const std::string& needle, const std::string& fold) {
  for (size_t k = 0; k < needle.size(); ++k) {
    if (static_cast<char>(text[k] | static_cast<unsigned char>(fold[k])) != needle[k]) return false;
  }
  return true;
}

// Candidate positions in [from, end) where the needle's first and last bytes both fit, as a
// bit mask per 16 positions, in the manner of a SIMD substring search: two compares per block
// instead of a comparison at every position, and no folded copy of the text.
class PairScanner {
 public:
  PairScanner(const std::string& needle, const std::string& fold)
      : last_(needle.size() - 1),
        first_(static_cast<unsigned char>(needle.front())),
        lastByte_(static_cast<unsigned char>(needle.back())),
        firstFold_(static_cast<unsigned char>(fold.front())),
        lastFold_(static_cast<unsigned char>(fold.back())) {}

  // Positions i..i+15 (as bits) whose first and last needle bytes fit; needs i + last + 16
  // bytes of text.
  unsigned mask(const unsigned char* text, size_t i) const {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + last_));
    const __m128i fitsA =
        _mm_cmpeq_epi8(_mm_or_si128(a, _mm_set1_epi8(static_cast<char>(firstFold_))),
                       _mm_set1_epi8(static_cast<char>(first_)));
    const __m128i fitsB =
        _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(static_cast<char>(lastFold_))),
                       _mm_set1_epi8(static_cast<char>(lastByte_)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(fitsA, fitsB)));
#else
    unsigned bits = 0;
    for (unsigned k = 0; k < 16; ++k) {
      if ((text[i + k] | firstFold_) == first_ && (text[i + k + last_] | lastFold_) == lastByte_) {
        bits |= 1u << k;
      }
    }
    return bits;
#endif
  }

  size_t last() const {
    return last_;
  }

 private:
  size_t last_;
  unsigned char first_, lastByte_, firstFold_, lastFold_;
};

// Matches of `needle` in `text`, not overlapping, with the fold masks of `fold`.
void findBytes(std::string_view text, const std::string& needle, const std::string& fold,
               WordRule words, size_t limit, std::vector<MatchSpan>& into) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  if (needle.size() > n) return;
  size_t found = 0;
  size_t resume = 0;  // no match may start before this: the end of the last one
  // Answers false once the limit is reached.
  const auto candidate = [&](size_t at) {
    if (at < resume || !holdsAt(bytes + at, needle, fold)) return true;
    const MatchSpan span{at, at + needle.size()};
    if (words == WordRule::kWholeWord && !isWholeWord(text, span.start, span.end)) return true;
    into.push_back(span);
    resume = span.end;
    return ++found < limit;
  };
  const PairScanner scanner(needle, fold);
  size_t i = 0;
  for (; i + scanner.last() + 16 <= n; i += 16) {
    for (unsigned bits = scanner.mask(bytes, i); bits != 0; bits &= bits - 1) {
      if (!candidate(i + static_cast<size_t>(__builtin_ctz(bits)))) return;
    }
  }
  for (; i + needle.size() <= n; ++i) {
    if (!candidate(i)) return;
  }
}

}  // namespace

SearchMatcher::~SearchMatcher() = default;

std::variant<std::shared_ptr<const SearchMatcher>, std::string> SearchMatcher::compile(
    const SearchQuery& query) {
  if (query.text.empty()) return std::string(kEmptyQuery);
  std::shared_ptr<SearchMatcher> matcher(new SearchMatcher());
  matcher->words_ = query.words;
  const CaseFolding folding =
      query.letterCase == LetterCase::kMatched ? CaseFolding::kNone : caseFoldingNeeded(query.text);
  const bool hasLineEnd = query.text.find('\n') != std::string::npos;
  if (query.kind == QueryKind::kLiteral && folding != CaseFolding::kUnicode && !hasLineEnd) {
    matcher->engine_ = folding == CaseFolding::kNone ? Engine::kBytes : Engine::kAsciiFolded;
    matcher->needle_ = query.text;
    matcher->fold_.assign(query.text.size(), '\0');
    if (folding == CaseFolding::kAsciiOnly) {
      for (size_t k = 0; k < query.text.size(); ++k) {
        const auto c = static_cast<unsigned char>(query.text[k]);
        if (asciiLower(c) != c || static_cast<unsigned char>(c - 'a') < 26) {
          matcher->needle_[k] = static_cast<char>(asciiLower(c));
          matcher->fold_[k] = 0x20;
        }
      }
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

void SearchMatcher::findAll(std::string_view text, size_t limit,
                            std::vector<MatchSpan>& into) const {
  if (limit == 0 || text.empty()) return;
  switch (engine_) {
    case Engine::kBytes:
    case Engine::kAsciiFolded:
      findBytes(text, needle_, fold_, words_, limit, into);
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
