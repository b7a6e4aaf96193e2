#pragma once
// InputField: a line of text the player types. A click on the field focuses it; while
// focused, text sent to the UI (UISystem::SendText, fed from the window's text input)
// is appended, Backspace removes the last character and Return ends the edit. A press
// anywhere else also ends it. Characters beyond characterLimit (0: none) are dropped,
// and an Integer field takes only digits, with a minus sign first.
//
// onValueChanged fires for every change of the text, typed or set; onEndEdit when an edit
// ends. textComponent shows the text; placeholder shows while the text is empty.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber };

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit and the content type; fires onValueChanged when changed.
  void set_text(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  int characterLimit() const { return characterLimit_; }
  void set_characterLimit(int n);
  ContentType contentType() const { return contentType_; }
  void set_contentType(ContentType c);
  Text* textComponent() const { return textComponent_.get(); }
  void set_textComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void set_placeholder(Graphic* g);

  bool isFocused() const;
  void ActivateInputField();
  // Ends the edit (onEndEdit) when focused.
  void DeactivateInputField();

  // Typing, as the UI system forwards it to the focused field.
  void AppendText(const std::string& utf8);
  void Backspace();

  void OnPointerClick(PointerEventData& e) override;
  void OnActivated() override;
  void OnDeactivated() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    SelectableFields(v);
    v("text", text_);
    v("characterLimit", characterLimit_);
    v("contentType", contentType_);
    v("textComponent", textComponent_);
    v("placeholder", placeholder_);
  }

 private:
  // Applies the limit and the content type to a whole text.
  std::string Validate(const std::string& t) const;
  bool Accepts(const std::u32string& current, char32_t c) const;
  void Changed();
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
};

template <>
struct EnumNames<InputField::ContentType> {
  static std::span<const char* const> names();
};

}  // namespace platform
