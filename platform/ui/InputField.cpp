/*
 * Keeps an input field's text within its rules and its label, caret and placeholder in step with
 * it. Typed and assigned text both pass through Accepts one character at a time, and Changed then
 * refreshes the label and tells listeners. Focus itself is held by the UISystem, so starting or
 * ending an edit goes through its SetFocus.
 */
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/render/Font.h"
#include "platform/ui/UISystem.h"

namespace platform {

namespace {
constexpr const char* kContentNames[] = {"Standard", "IntegerNumber"};
}

std::span<const char* const> EnumNames<InputField::ContentType>::names() {
  return kContentNames;
}

bool InputField::Accepts(const std::u32string& current, char32_t c) const {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;  // control characters
  if (c == 0xFFFD) return false;                                       // broken input
  // The limit counts code points, not UTF-8 bytes; 0 means no limit.
  if (characterLimit_ > 0 && current.size() >= static_cast<size_t>(characterLimit_)) return false;
  if (contentType_ == ContentType::IntegerNumber) {
    if (c >= U'0' && c <= U'9') return true;
    return c == U'-' && current.empty();
  }
  return true;
}

// Each character is judged against what was kept so far. For an integer field with limit 3,
// "1a234" becomes "123": the letter is dropped without using up room, and the 4 comes too late.
std::string InputField::Validate(const std::string& t) const {
  std::u32string in = DecodeUtf8(t), out;
  out.reserve(in.size());
  for (char32_t c : in)
    if (Accepts(out, c)) out.push_back(c);
  return EncodeUtf8(out);
}

void InputField::set_text(const std::string& t) {
  std::string v = Validate(t);
  // Compared after filtering, so a text that only differs by rejected characters fires no event.
  if (v == text_) return;
  text_ = std::move(v);
  Changed();
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text_ = Validate(t);
  UpdateLabel();
}

void InputField::set_characterLimit(int n) {
  characterLimit_ = std::max(0, n);
  // Setting the text again applies the new limit, and listeners hear of it only if something was
  // cut.
  set_text(text_);
}

void InputField::set_contentType(ContentType c) {
  contentType_ = c;
  set_text(text_);
}

void InputField::set_textComponent(Text* t) {
  // The old text would otherwise keep showing a caret after losing the field.
  if (Text* old = textComponent_.get()) old->set_caretVisible(false);
  textComponent_.Reset(t);
  UpdateLabel();
}

void InputField::set_placeholder(Graphic* g) {
  placeholder_.Reset(g);
  UpdateLabel();
}

void InputField::Changed() {
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.get()) {
    t->set_text(text_);
    t->set_caretVisible(isFocused());
  }
  if (Graphic* p = placeholder_.get()) p->set_enabled(text_.empty());
}

bool InputField::isFocused() const {
  UISystem* ui = UISystem::Current();
  return ui && ui->focusedField() == this;
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (UISystem* ui = UISystem::Current()) ui->SetFocus(this);
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  UISystem* ui = UISystem::Current();
  if (!ui || ui->focusedField() != this) return;
  ui->SetFocus(nullptr);  // calls back into the end of the edit
}

void InputField::AppendText(const std::string& utf8) {
  if (!IsInteractable()) return;
  std::u32string cur = DecodeUtf8(text_);
  for (char32_t c : DecodeUtf8(utf8)) {
    if (!Accepts(cur, c)) continue;
    cur.push_back(c);
    text_ = EncodeUtf8(cur);
    // Fires once for each accepted character, not once for the whole string.
    Changed();
  }
}

void InputField::Backspace() {
  if (!IsInteractable() || text_.empty()) return;
  std::u32string cur = DecodeUtf8(text_);
  // Works on decoded text, so a character of several bytes is removed whole.
  cur.pop_back();
  text_ = EncodeUtf8(cur);
  Changed();
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != 0) return;
  ActivateInputField();
}

void InputField::OnActivated() {
  Selectable::OnActivated();
  // Fields writes text_ directly, so the rules are applied here, without an event.
  text_ = Validate(text_);
  UpdateLabel();
}

void InputField::OnDeactivated() {
  // A field switched off ends its edit; one being destroyed only lets the focus go, since
  // the listeners' objects may be going with it.
  bool dying = destroyRequested();
  // A destroy request on any parent counts as well as one on the field itself.
  for (GameObject* g = gameObject(); g && !dying; g = g->parentObject()) dying = g->destroyRequested();
  UISystem* ui = UISystem::Current();
  if (ui && ui->focusedField() == this) ui->SetFocus(nullptr, !dying);
  Selectable::OnDeactivated();
}

void InputField::Update() {
  // Losing interactivity while focused ends the edit.
  if (isFocused() && !IsInteractable()) DeactivateInputField();
}

}  // namespace platform
