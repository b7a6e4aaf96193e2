// Input fields (typing, limits, content types, focus and end of edit), sliders and toggles.
#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace uitest {
namespace {

// Builds a field whose label and placeholder are both stretched over it, and records both of its
// events. Tests can therefore compare whole event histories, not just the latest value.
class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    canvas = MakeCanvas();
    GameObject* go = MakeImage("Name", canvas, {0, 200}, {400, 80});
    field = go->AddComponent<InputField>();
    GameObject* label = GameObject::Create("Text", go->transform());
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    text = label->AddComponent<Text>();
    text->set_raycastTarget(false);
    GameObject* hint = GameObject::Create("Placeholder", go->transform());
    Place(hint, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    placeholder = hint->AddComponent<Text>();
    placeholder->set_text("Your name");
    field->set_textComponent(text);
    field->set_placeholder(placeholder);
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    // The two positions lie 500 units apart, more than either height, so a press on this image
    // cannot land on the field.
    MakeImage("Elsewhere", canvas, {0, -300}, {200, 200});
  }
  GameObject* canvas;
  InputField* field;
  Text* text;
  Text* placeholder;
  // One entry per event, in order of arrival; a list that stays the same length shows that a step
  // was silent.
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, AnInputFieldRespectsItsCharacterLimit) {
  field->set_characterLimit(5);
  // Text sent without a focused field is dropped, so the change list below starts at "a".
  ui->SendText("ignored");  // nothing is focused yet
  EXPECT_EQ(field->text(), "");
  ASSERT_TRUE(UITest::Click("Canvas/Name"));
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(ui->wantsTextInput());
  ui->SendText("abc");
  // Two places are left after "abc", so "de" goes in and "fgh" is refused.
  ui->SendText("defgh");
  EXPECT_EQ(field->text(), "abcde");
  EXPECT_EQ(text->text(), "abcde");
  // Listeners hear one change per accepted character, even when several arrive in one SendText,
  // and nothing for the refused ones.
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abc", "abcd", "abcde"}));
  // Backspace leaves "abcd" with one free place. Each letter sent next takes two bytes in UTF-8,
  // so the result is five characters in six bytes: the limit counts characters and never splits
  // one.
  ui->SendKey(UISystem::Key::Backspace);
  ui->SendText("\xD8\xB3\xD9\x84");  // two Persian letters: one fits
  EXPECT_EQ(field->text(), "abcd\xD8\xB3");
  // Text set by code is cut to the limit too; so is text already there when the limit drops.
  field->set_text("0123456789");
  EXPECT_EQ(field->text(), "01234");
  // Lowering the limit cuts the stored text at once, and the cut counts as a change that listeners
  // are told about.
  field->set_characterLimit(3);
  EXPECT_EQ(field->text(), "012");
  EXPECT_EQ(changes.back(), "012");
  field->set_characterLimit(0);  // no limit
  // The field still has the focus from the click above, so this is appended to "012" and gives ten
  // characters, past both earlier limits.
  ui->SendText("3456789");
  EXPECT_EQ(field->text(), "0123456789");
}

TEST_F(InputFieldTest, IntegerFieldsTakeDigitsWithALeadingMinus) {
  field->set_contentType(InputField::ContentType::IntegerNumber);
  field->ActivateInputField();
  // The first minus is kept because it leads; the letter, the dot, the second minus and the
  // newline are filtered out one by one while the digits around them stay.
  ui->SendText("-1a2.3-4\n");
  EXPECT_EQ(field->text(), "-1234");
  // Text set by code passes the same filter: this minus is not in front, so it goes along with the
  // x.
  field->set_text("12-x5");
  EXPECT_EQ(field->text(), "125");
}

TEST_F(InputFieldTest, EditsEndOnReturnOrAPressElsewhere) {
  // The placeholder shows while the text is empty and is switched off by the first typed text.
  EXPECT_TRUE(placeholder->enabled());
  field->ActivateInputField();
  ui->SendText("Ali");
  EXPECT_FALSE(placeholder->enabled());
  // Return reports the final text once and gives up the focus, which is why the "x" sent
  // afterwards is lost.
  ui->SendKey(UISystem::Key::Return);
  EXPECT_EQ(ends, (std::vector<std::string>{"Ali"}));
  EXPECT_FALSE(field->isFocused());
  ui->SendText("x");
  EXPECT_EQ(field->text(), "Ali");

  ASSERT_TRUE(UITest::Click("Canvas/Name"));
  // Focusing the field again keeps its text, so typing continues after "Ali" and the second edit
  // ends as "Alireza".
  ui->SendText("reza");
  EventSystem::current()->SimulateClick(Centre(UI::FindByPath("Canvas/Elsewhere")));
  EXPECT_EQ(ends, (std::vector<std::string>{"Ali", "Alireza"}));
  EXPECT_FALSE(field->isFocused());
  // A non-interactable field cannot be focused.
  field->set_interactable(false);
  UITest::Click("Canvas/Name");
  EXPECT_FALSE(field->isFocused());
  // Switching the field off while it is edited ends the edit.
  field->set_interactable(true);
  field->ActivateInputField();
  // The field is focused again just before this, so switching it off must add exactly one end
  // event, the third.
  field->gameObject()->SetActive(false);
  engine.RunFrames(1);
  EXPECT_EQ(ends.size(), 3u);
  EXPECT_FALSE(ui->wantsTextInput());
  field->gameObject()->SetActive(true);
  // Emptying the field by code tells the listeners and brings the placeholder back.
  field->set_text("");
  EXPECT_EQ(changes.back(), "");
  EXPECT_TRUE(placeholder->enabled());
  // A field destroyed while edited lets the focus go without telling its listeners, whose
  // objects may be going with it.
  field->ActivateInputField();
  // This takes the field and its texts with it, so the checks after it read only the recorded list
  // and the UI system, not the fixture's pointers into the tree.
  Destroy(canvas);
  engine.RunFrames(1);
  EXPECT_EQ(ends.size(), 3u);
  EXPECT_EQ(ui->focusedField(), nullptr);
}

TEST_F(UiTest, SliderValueClampsRoundsNotifiesAndDrivesTheFill) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = MakeImage("Slider", canvas, {0, 0}, {400, 40});
  auto* slider = go->AddComponent<Slider>();
  GameObject* area = GameObject::Create("Fill Area", go->transform());
  Place(area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* fill = GameObject::Create("Fill", area->transform());
  RectTransform* frt = Place(fill, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->AddComponent<Image>()->set_raycastTarget(false);
  slider->set_fillRect(frt);
  std::vector<float> seen;
  // The listener is attached before the range is set, so the exact list checked below also shows
  // that setting the range sent no event.
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->set_minValue(0);
  slider->set_maxValue(10);

  struct Case {
    float set, expect;
  };
  // -3 is clamped to 0 and 12 to 10. The last case sets the 10 already held, so four calls give
  // three events.
  for (Case c : {Case{2.5f, 2.5f}, Case{-3, 0}, Case{12, 10}, Case{10, 10}}) {
    slider->set_value(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expect) << c.set;
    // The fill's width follows the value's share of the range: 2.5 of 0 to 10 on a 400 wide slider
    // gives 100.
    EXPECT_NEAR(frt->GetScreenRect().width, 400 * c.expect / 10, 0.01f) << c.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 0, 10}));  // setting the same value again is silent
  slider->set_wholeNumbers(true);
  slider->set_value(3.6f);
  EXPECT_FLOAT_EQ(slider->value(), 4);
  // The value becomes 7 without an event, so the last one recorded is still the rounded 4.
  slider->SetValueWithoutNotify(7);
  EXPECT_FLOAT_EQ(seen.back(), 4);

  // Pressing a quarter of the way along sets a quarter.
  slider->set_wholeNumbers(false);
  Rect r = go->GetComponent<RectTransform>()->GetScreenRect();
  // A quarter of the 0 to 10 range is 2.5, which is why whole numbers had to be switched off
  // first.
  EventSystem::current()->SimulateClick({r.x + r.width * 0.25f, r.y + r.height / 2});
  EXPECT_NEAR(slider->value(), 2.5f, 0.01f);
  // Turning the direction round keeps the value at 2.5 but fills from the other end, so the left
  // edge of the fill moves to three quarters of the width.
  slider->set_direction(Slider::Direction::RightToLeft);
  EXPECT_NEAR(frt->GetScreenRect().x, r.x + r.width * 0.75f, 0.01f);  // filled from the right
  slider->set_interactable(false);
  // With the direction reversed, a press here would stand for about 1; the value staying at 2.5
  // shows that the press was ignored.
  EventSystem::current()->SimulateClick({r.x + r.width * 0.9f, r.y + r.height / 2});
  EXPECT_NEAR(slider->value(), 2.5f, 0.01f);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsMark) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = MakeImage("Toggle", canvas, {0, 0}, {80, 80});
  auto* toggle = go->AddComponent<Toggle>();
  GameObject* mark = MakeImage("Mark", go, {0, 0}, {60, 60});
  toggle->set_graphic(mark->GetComponent<Image>());
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
  EXPECT_TRUE(toggle->isOn());
  UITest::Click("Canvas/Toggle");
  EXPECT_FALSE(toggle->isOn());
  // Switching off hides the mark through its renderer alpha and leaves the object in place. The
  // next click is aimed at that hidden mark and still flips the toggle that owns it.
  EXPECT_EQ(mark->GetComponent<Image>()->rendererAlpha(), 0);
  UITest::Click("Canvas/Toggle/Mark");
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, WidgetsBuiltFromATemplateAreWiredAndCloneFaithfully) {
  // Created before the build so that errors logged while the template is read are counted.
  LogCapture log;
  GameObject* root = Build(R"({
    "name": "Canvas",
    "components": [ {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 3} ],
    "children": [
      { "name": "Volume",
        "components": [ {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                         "anchoredPosition": [20, -20], "sizeDelta": [300, 30]},
                        {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 40, "wholeNumbers": true,
                         "direction": "BottomToTop", "fillRect": {"$ref": "Volume/Fill"}} ],
        "children": [ { "name": "Fill", "components": [ {"type": "RectTransform"},
                                                       {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360"} ] } ] },
      { "name": "Age",
        "components": [ {"type": "RectTransform", "sizeDelta": [200, 50]}, {"type": "Image"},
                        {"type": "InputField", "characterLimit": 2, "contentType": "IntegerNumber",
                         "text": "12345", "textComponent": {"$ref": "Age/Text"}} ],
        "children": [ { "name": "Text", "components": [ {"type": "RectTransform"},
                          {"type": "Text", "font": "DejaVuSans", "bold": true, "horizontalOverflow": "Overflow",
                           "verticalOverflow": "Overflow", "lineSpacing": 1.5}] } ] },
      { "name": "List",
        "components": [ {"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "RectMask2D"},
                        {"type": "ScrollRect", "horizontal": false, "content": {"$ref": "List/Content"}},
                        {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false} ],
        "children": [ { "name": "Content", "components": [ {"type": "RectTransform", "sizeDelta": [200, 600]} ] } ] }
    ] })");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  auto* slider = UI::Find<Slider>("Canvas/Volume");
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 40);
  EXPECT_EQ(slider->direction(), Slider::Direction::BottomToTop);
  // References in the template are paths below the root, without "Canvas", and must end up as
  // pointers to the components that were built.
  EXPECT_EQ(slider->fillRect(), UI::Find<RectTransform>("Canvas/Volume/Fill"));
  // 40 of 0 to 100 is 0.4, and with BottomToTop it lands in the vertical anchor while the fill
  // keeps the full width.
  EXPECT_EQ(slider->fillRect()->anchorMax(), Vector2(1, 0.4f));
  EXPECT_EQ(UI::Find<Image>("Canvas/Volume/Fill")->fillMethod(), Image::FillMethod::Radial360);
  auto* age = UI::Find<InputField>("Canvas/Age");
  // The limit of 2 cuts the "12345" given in the template, and the referenced label must show the
  // cut text as well.
  EXPECT_EQ(age->text(), "12");
  EXPECT_EQ(age->textComponent()->text(), "12");
  EXPECT_TRUE(age->textComponent()->font()->bold());
  EXPECT_EQ(UI::Find<ScrollRect>("Canvas/List")->content(), UI::Find<RectTransform>("Canvas/List/Content"));
  EXPECT_FLOAT_EQ(UI::Find<CanvasGroup>("Canvas/List")->alpha(), 0.5f);

  // A copy of the tree sits exactly where the original does.
  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->transform()->Find("Volume"), nullptr);
  EXPECT_EQ(copy->transform()->Find("Volume")->GetComponent<RectTransform>()->GetScreenRect(),
            UI::Find<RectTransform>("Canvas/Volume")->GetScreenRect());
  // Anchor and pivot are both the top-left corner, so the offset of 20 right and 20 down is also
  // the screen position, measured from the top.
  EXPECT_EQ(UI::Find<RectTransform>("Canvas/Volume")->GetScreenRect(), (Rect{20, 20, 300, 30}));
  EXPECT_EQ(copy->transform()->Find("Age")->GetComponent<InputField>()->characterLimit(), 2);
}

}  // namespace
}  // namespace uitest
