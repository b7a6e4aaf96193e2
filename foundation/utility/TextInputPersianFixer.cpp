/*
 * Keeps a label in step with the text input on the same object. Awake finds the input and
 * subscribes to its change event, each change passes through Fix into the label, and OnDestroy
 * ends the subscription.
 */
#include "foundation/utility/TextInputPersianFixer.h"

#include "foundation/utility/PersianTextFixHelper.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

NL_REGISTER_COMPONENT(game::TextInputPersianFixer, "TextInputPersianFixer");

namespace game {

void TextInputPersianFixer::Awake() {
  textInput = GetComponent<platform::InputField>();
  platform::InputField* input = textInput.get();
  if (!input) {
    platform::LogLine(platform::LogLevel::Error, "TextInputPersianFixer on '", name(),
                      "': no text input on the object; nothing to mirror");
    return;
  }
  // The handle keeps a destroyed fixer from being called.
  platform::Ref<TextInputPersianFixer> self(this);
  // The id is kept because OnDestroy needs it to remove this listener; 0 stands for not
  // subscribed.
  listenerId_ = input->onValueChanged.AddListener([self](const std::string& str) {
    if (TextInputPersianFixer* f = self.get()) f->Fix(str);
  });
}

void TextInputPersianFixer::OnDestroy() {
  if (platform::InputField* input = textInput.get(); input && listenerId_ != 0)
    input->onValueChanged.RemoveListener(listenerId_);
  listenerId_ = 0;
}

void TextInputPersianFixer::Fix(const std::string& str) {
  platform::Text* label = PersianTxt.get();
  // The label is resolved on each change, so without one the error is logged for every edit.
  if (!label) {
    platform::LogLine(platform::LogLevel::Error, "TextInputPersianFixer on '", name(),
                      "': no label set to show the text");
    return;
  }
  label->set_text(PersianTextFixHelper::GetStringFixed(str, 100000));
}

}  // namespace game
