#include "services/backend/ServerUtilities.h"

#include <cstdio>

#include "foundation/utility/Utf8Text.h"

namespace game::backend {

std::string ServerUtilities::Escape(const std::string& raw) {
  // A body is JSON, which is UTF-8: a malformed byte (a cut Persian name, say) becomes
  // U+FFFD instead of making the whole request unreadable to the server.
  bool valid = true;
  const std::u32string decoded = utf8::Decode(raw, &valid);
  const std::string repaired = valid ? std::string() : utf8::Encode(decoded);
  const std::string& text = valid ? raw : repaired;
  std::string out;
  out.reserve(text.size() + 2);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

std::string ServerUtilities::DictionaryToJson(const RequestBody& body) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : body) {
    if (!first) out += ",";
    first = false;
    out += "\"" + Escape(key) + "\": \"" + Escape(value) + "\"";
  }
  out += "}";
  return out;
}

}  // namespace game::backend
