#pragma once

// Reads the content security policy a page declares in its meta tag. The embedding tool
// serves that policy as the documents' header too, so that it is written only in the page.

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace lorvane::tools {

struct PagePolicy {
  std::optional<std::string> policy;
  std::string error;  // why there is no policy
};

namespace detail {

inline bool isHtmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

inline char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool equalsFolded(std::string_view text, std::string_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != lowerCase[i]) return false;
  }
  return true;
}

inline size_t findFolded(std::string_view text, std::string_view lowerCase, size_t from) {
  for (size_t at = from; at + lowerCase.size() <= text.size(); ++at) {
    if (equalsFolded(text.substr(at, lowerCase.size()), lowerCase)) return at;
  }
  return std::string_view::npos;
}

// An attribute value with its character references decoded, or nothing for a reference
// this reader does not know: a policy must not be guessed at.
inline std::optional<std::string> decodeReferences(std::string_view value) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
  std::string out;
  for (size_t i = 0; i < value.size();) {
    if (value[i] != '&') {
      out.push_back(value[i++]);
      continue;
    }
    bool known = false;
    for (const auto& [name, c] : kNamed) {
      if (value.substr(i, name.size()) == name) {
        out.push_back(c);
        i += name.size();
        known = true;
        break;
      }
    }
    if (!known && value.substr(i, 2) == "&#") {
      const bool hex = value.substr(i + 2, 1) == "x" || value.substr(i + 2, 1) == "X";
      const size_t digits = i + (hex ? 3 : 2);
      const size_t end = value.find(';', digits);
      unsigned code = 0;
      const char* last = value.data() + (end == std::string_view::npos ? value.size() : end);
      const auto [stop, failure] =
          std::from_chars(value.data() + digits, last, code, hex ? 16 : 10);
      if (end != std::string_view::npos && failure == std::errc() && stop == last && code > 0 &&
          code < 0x80) {
        out.push_back(static_cast<char>(code));
        i = end + 1;
        known = true;
      }
    }
    if (!known) return std::nullopt;
  }
  return out;
}

struct MetaAttributes {
  std::optional<std::string_view> httpEquiv;
  std::optional<std::string_view> content;
};

// Reads the attributes of the tag whose name ends at `at`; leaves `at` after its '>'.
inline MetaAttributes readAttributes(std::string_view html, size_t& at) {
  MetaAttributes found;
  while (at < html.size()) {
    while (at < html.size() && (isHtmlSpace(html[at]) || html[at] == '/')) ++at;
    if (at >= html.size()) break;
    if (html[at] == '>') {
      ++at;
      break;
    }
    const size_t nameStart = at;
    while (at < html.size() && !isHtmlSpace(html[at]) && html[at] != '=' && html[at] != '>' &&
           html[at] != '/') {
      ++at;
    }
    const std::string_view name = html.substr(nameStart, at - nameStart);
    while (at < html.size() && isHtmlSpace(html[at])) ++at;
    std::string_view value;
    if (at < html.size() && html[at] == '=') {
      ++at;
      while (at < html.size() && isHtmlSpace(html[at])) ++at;
      if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
        const char quote = html[at++];
        const size_t close = html.find(quote, at);
        const size_t end = close == std::string_view::npos ? html.size() : close;
        value = html.substr(at, end - at);
        at = close == std::string_view::npos ? html.size() : close + 1;
      } else {
        const size_t valueStart = at;
        while (at < html.size() && !isHtmlSpace(html[at]) && html[at] != '>') ++at;
        value = html.substr(valueStart, at - valueStart);
      }
    }
    // As in HTML, the first of two attributes of one name counts.
    if (equalsFolded(name, "http-equiv") && !found.httpEquiv) found.httpEquiv = value;
    if (equalsFolded(name, "content") && !found.content) found.content = value;
  }
  return found;
}

}  // namespace detail

// The content of the document's one <meta http-equiv="Content-Security-Policy"> tag, its
// character references decoded and each run of white space made one space, as a header
// needs it on one line. Comments, scripts and styles are skipped; two such tags are an
// error, since a browser would enforce both and a header can carry only one policy here.
inline PagePolicy findPagePolicy(std::string_view html) {
  using namespace detail;
  PagePolicy result;
  std::optional<std::string_view> declared;
  size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (html.substr(at, 4) == "<!--") {
      const size_t end = html.find("-->", at + 4);
      if (end == std::string_view::npos) break;
      at = end + 3;
      continue;
    }
    size_t nameEnd = at + 1;
    while (nameEnd < html.size() && !isHtmlSpace(html[nameEnd]) && html[nameEnd] != '>' &&
           html[nameEnd] != '/') {
      ++nameEnd;
    }
    const std::string_view name = html.substr(at + 1, nameEnd - at - 1);
    at = nameEnd;
    if (equalsFolded(name, "script") || equalsFolded(name, "style")) {
      const size_t end =
          findFolded(html, equalsFolded(name, "script") ? "</script" : "</style", at);
      if (end == std::string_view::npos) break;
      at = end + 2;
      continue;
    }
    if (!equalsFolded(name, "meta")) continue;
    const MetaAttributes meta = readAttributes(html, at);
    if (!meta.httpEquiv || !equalsFolded(*meta.httpEquiv, "content-security-policy")) continue;
    if (declared) {
      result.error = "the page has more than one Content-Security-Policy meta tag";
      return result;
    }
    declared = meta.content.value_or(std::string_view());
  }
  if (!declared) {
    result.error = "the page has no <meta http-equiv=\"Content-Security-Policy\"> tag";
    return result;
  }
  const std::optional<std::string> decoded = decodeReferences(*declared);
  if (!decoded) {
    result.error = "the policy holds a character reference this tool does not read";
    return result;
  }
  std::string policy;
  for (const char c : *decoded) {
    if (isHtmlSpace(c)) {
      if (!policy.empty() && policy.back() != ' ') policy.push_back(' ');
    } else if (c < 0x21 || c > 0x7e) {
      result.error = "the policy holds a character a header cannot carry";
      return result;
    } else {
      policy.push_back(c);
    }
  }
  if (!policy.empty() && policy.back() == ' ') policy.pop_back();
  if (policy.empty()) {
    result.error = "the page's Content-Security-Policy meta tag is empty";
    return result;
  }
  result.policy = std::move(policy);
  return result;
}

}  // namespace lorvane::tools
