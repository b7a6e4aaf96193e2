/*
 * Turns text into JSON in two passes: a flat scan measures bracket depth without recursion, and
 * only text within the limit reaches the parser. Both public overloads share one template, so
 * plain and ordered documents fail in the same way.
 */
#include "platform/core/JsonText.h"

namespace platform {

int JsonNestingDepth(std::string_view text, bool allowComments, int limit) {
  int depth = 0, deepest = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '"') {
      // A backslash skips the next character, so an escaped quote does not end the string, and
      // brackets inside it stay uncounted.
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '/') {
      while (i < n && text[i] != '\n') ++i;
    } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      // Lands on the closing slash, which the loop then steps over; an unclosed comment ends the
      // scan.
      i = end == std::string_view::npos ? n : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        // With limit 256, the 257th open level returns 257, enough for Parse to refuse the text.
        if (deepest > limit) return deepest;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

namespace {
template <class J>
bool Parse(std::string_view text, J& out, std::string& why, bool allowComments) {
  // The failure returns leave this discarded value in place, as parsing fills a separate j.
  out = J(nlohmann::detail::value_t::discarded);
  if (JsonNestingDepth(text, allowComments) > kMaxJsonDepth) {
    why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  // The parser's own error carries the byte where the text goes wrong.
  J j;
  try {
    j = J::parse(text.begin(), text.end(), nullptr, true, allowComments);
  } catch (const nlohmann::json::parse_error& e) {
    why = "not valid JSON (byte " + std::to_string(e.byte) + ")";
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ends the parse with out_of_range instead.
    why = std::string("not valid JSON (") + e.what() + ")";
    return false;
  }
  out = std::move(j);
  return true;
}
}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& why, bool allowComments) {
  return Parse(text, out, why, allowComments);
}
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, std::string& why, bool allowComments) {
  return Parse(text, out, why, allowComments);
}

}  // namespace platform
