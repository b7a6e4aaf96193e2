/*
 * On waking, looks up the key's string through the shared UIHelper, fits it and writes it to the
 * sibling Text.
 */
#include "ui/popups/TextStoreCaption.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIHelper.h"

NL_REGISTER_COMPONENT(game::TextStoreCaption, "TextStoreCaption");

namespace game {

void TextStoreCaption::Awake() {
  Apply();
}

void TextStoreCaption::Apply() {
  platform::Text* text = gameObject()->GetComponent<platform::Text>();
  if (!text) {
    platform::Log::Error("TextStoreCaption: '" + gameObject()->name + "' has no Text for \"" + key + "\"");
    return;
  }
  UIHelper* helper = UIHelper::Instance();
  // Without a helper the authored text stays, with nothing logged.
  if (!helper) return;
  // The lookup runs first, so fitting measures the final string.
  text->set_text(UIHelper::FitRightToLeft(text, helper->Text(key, text, bold)));
}

}  // namespace game
