#pragma once
// Mirrors what the player types into the text input on this object, fixed for display,
// into a label.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace game {

class TextInputPersianFixer : public platform::Behaviour {
 public:
  // The text input on the same object, found on wake.
  platform::Ref<platform::InputField> textInput;
  // The label that shows the fixed text.
  platform::Ref<platform::Text> PersianTxt;

  void Awake() override;
  void OnDestroy() override;
  // The typed text shaped on one line.
  void Fix(const std::string& str);

  template <class V>
  void Fields(V& v) {
    v("PersianTxt", PersianTxt);
  }

 private:
  int listenerId_ = 0;
};

}  // namespace game
