#pragma once
// A caption authored by its key in the bilingual text store: the text beside it gets the
// edition's text and font when it wakes, so a template's titles and labels read in the
// edition's language (Persian shaped and broken between words to fit).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class TextStoreCaption : public platform::Behaviour {
 public:
  std::string key;
  bool bold = true;

  void Awake() override;
  // Puts the key's text on the object's Text (an input field's placeholder is one too).
  void Apply();

  template <class V>
  void Fields(V& v) {
    v("key", key);
    v("bold", bold);
  }
};

}  // namespace game
