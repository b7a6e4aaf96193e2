#pragma once
// Keyboard keys the game can ask about. Names double as the key names of input scripts
// ("Escape", "A", "Alpha1", "LeftArrow"...).
#include <optional>
#include <string_view>

namespace platform {

enum class KeyCode {
  None = 0,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  KeypadEnter,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count  // number of key codes; not a key
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// "Escape" for KeyCode::Escape; "None" for values outside the enum.
std::string_view KeyCodeName(KeyCode key);
// Exact, case-sensitive name lookup; nullopt for unknown names.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace platform
