/*
 * Converts key codes to names and back through one table, where a name's position is its code.
 * Both directions stay right only while the table and the enum share the same order.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace platform {
namespace {

// Indexed by the enum's value; keep in the enum's order.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",      "Backspace", "Tab",         "Return",      "Escape",
    "Space",     "Delete",    "Insert",      "Home",        "End",
    "PageUp",    "PageDown",  "UpArrow",     "DownArrow",   "RightArrow",
    "LeftArrow", "LeftShift", "RightShift",  "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",  "KeypadEnter", "Alpha0",      "Alpha1",
    "Alpha2",    "Alpha3",    "Alpha4",      "Alpha5",      "Alpha6",
    "Alpha7",    "Alpha8",    "Alpha9",      "A",           "B",
    "C",         "D",         "E",           "F",           "G",
    "H",         "I",         "J",           "K",           "L",
    "M",         "N",         "O",           "P",           "Q",
    "R",         "S",         "T",           "U",           "V",
    "W",         "X",         "Y",           "Z",           "F1",
    "F2",        "F3",        "F4",          "F5",          "F6",
    "F7",        "F8",        "F9",          "F10",         "F11",
    "F12",
};

}  // namespace

// The range test comes first because any int can be cast to KeyCode.
std::string_view KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  if (i < 0 || i >= kKeyCodeCount) return kNames[0];
  return kNames[static_cast<size_t>(i)];
}

// The index of the match is the code: "Escape" is at index 4, which is KeyCode::Escape. "None" is
// found as well, so a caller that needs a real key has to rule it out.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace platform
