/*
 * Filters, searches and reshapes typed text. The two filters work on single bytes because the
 * characters they look for are ASCII, while the search also decodes to code points for its log.
 * The Persian conversions are handed to PersianTextFixHelper, after a null check that logs an
 * error.
 */
#include "foundation/utility/TextInputHelper.h"

#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/Utf8Text.h"
#include "platform/core/Log.h"
#include "platform/ui/InputField.h"

namespace game {

namespace {

// Listed the way the keyboard shows them: digits, symbols, then letters.
constexpr std::string_view kNamingChars = "1234567890@`!#$%^&*()_=+;qwertyuiopasdfghjklzxcvbnm";

}  // namespace

std::string TextInputHelper::ClearTextForNaming(std::string_view txt) {
  std::string out;
  // Every allowed character is ASCII, so bytes of multi-byte characters never match.
  for (char c : txt)
    if (kNamingChars.find(c) != std::string_view::npos) out.push_back(c);
  return out;
}

std::string TextInputHelper::ClearSpaceInText(std::string_view txt) {
  std::string out;
  out.reserve(txt.size());
  for (char c : txt)
    if (c != ' ') out.push_back(c);
  return out;
}

bool TextInputHelper::ContainsCustom(std::string_view str, std::string_view item) {
  // The loop below reads it[0], so an empty item has to leave here; a plain find would also report
  // it as present at position 0.
  if (item.empty()) return false;
  const std::u32string s = utf8::Decode(str);
  const std::u32string it = utf8::Decode(item);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != it[0]) continue;
    std::string matched;
    for (size_t j = 0; j + 1 < it.size(); ++j) {
      // The bound stops an item that starts near the end of the text from reading past it.
      if (i + j >= s.size() || s[i + j] != it[j]) break;
      utf8::Append(matched, it[j]);
      matched.push_back(' ');
    }
    platform::LogLine(platform::LogLevel::Info, "Name: ", str, " / Matched: ", matched);
  }
  // The answer comes from this byte search alone; the loop above only feeds the log.
  return str.find(item) != std::string_view::npos;
}

bool TextInputHelper::IsEngChar(char32_t c) {
  return c >= U'a' && c <= U'z';
}

void TextInputHelper::ToPersian(platform::InputField* input) {
  if (!input) {
    platform::Log::Error("TextInputHelper.ToPersian: no text input given");
    return;
  }
  input->set_text(Helper::PersianTextFixHelper::GetPersian(input->text(), 100000, true));
}

std::string TextInputHelper::GetPersian(const platform::InputField* input) {
  if (!input) {
    platform::Log::Error("TextInputHelper.GetPersian: no text input given");
    return {};
  }
  return Helper::PersianTextFixHelper::GetPersian(input->text(), 100000, true);
}

}  // namespace game
