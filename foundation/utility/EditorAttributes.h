#pragma once
// Markers for editing tools; they have no behaviour in the running game.
#include <string>

namespace game {

struct SeparatorAttribute {
  std::string title;
};

struct ExposeMethodInEditorAttribute {
  std::string name;
};

}  // namespace game
