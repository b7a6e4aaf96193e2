#include "foundation/utility/StringHelper.h"

#include <cstdint>

namespace game {

std::string StringHelper::MoneyFormat(int value) {
  // Group the magnitude and put the sign in front, so a negative figure never gets a
  // separator between its sign and its first digit.
  const int64_t wide = value;
  const std::string digits = std::to_string(wide < 0 ? -wide : wide);
  if (digits.size() < 4) return value < 0 ? "-" + digits : digits;
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

int StringHelper::CheckExistName(std::string_view name, const std::vector<std::string>& lst) {
  for (size_t i = 0; i < lst.size(); ++i)
    if (lst[i] == name) return static_cast<int>(i);
  return -1;
}

bool StringHelper::ContainsPersian(std::string_view mystring, std::string_view txt) {
  // Byte search on UTF-8 matches exactly where a code point search would.
  if (txt.empty() || txt.size() > mystring.size()) return false;
  return mystring.find(txt) != std::string_view::npos;
}

}  // namespace game
