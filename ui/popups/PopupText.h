#pragma once
// An authored text of a pop-up in both editions; read for the running edition (Persian
// shaped for display).
#include <string>

namespace game {

struct PopupText {
  std::string persianText;
  std::string englishText;

  std::string Get() const;

  template <class V>
  void Fields(V& v) {
    v("persianText", persianText);
    v("englishText", englishText);
  }
};

}  // namespace game
