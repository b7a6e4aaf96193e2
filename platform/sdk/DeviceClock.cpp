/*
 * Swaps the character at index 10, between date and time, so DateTime's spaced text and the ISO
 * form convert both ways.
 */
#include "platform/sdk/DeviceClock.h"

#include <string>

namespace platform::sdk {

std::string DeviceClock::ToIso(const DateTime& t) {
  std::string s = t.ToText();
  if (s.size() > 10 && s[10] == ' ') s[10] = 'T';
  return s;
}

bool DeviceClock::ParseIso(std::string_view text, DateTime& out) {
  std::string s(text);
  if (s.size() > 10 && s[10] == 'T') s[10] = ' ';
  return DateTime::Parse(s, out);
}

}  // namespace platform::sdk
