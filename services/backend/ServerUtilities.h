#pragma once
// The request body: a flat JSON object of string values, keys in insertion order.
#include <string>
#include <utility>
#include <vector>

namespace game::backend {

using RequestBody = std::vector<std::pair<std::string, std::string>>;

struct ServerUtilities {
  // {"a": "1","b": "x"}: pairs joined by "," without a blank, one blank after each colon,
  // every value a JSON string with quotes, backslashes and control characters escaped.
  static std::string DictionaryToJson(const RequestBody& body);
  // The text as the contents of a JSON string (without the surrounding quotes).
  static std::string Escape(const std::string& text);
};

}  // namespace game::backend
