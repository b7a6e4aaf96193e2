// Button listeners, the text-input Persian fix, and world-to-canvas placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/utility/ButtonHelper.h"
#include "foundation/utility/CameraHelper.h"
#include "foundation/utility/TextInputHelper.h"
#include "foundation/utility/TextInputPersianFixer.h"
#include "foundation/utility/Utf8Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using platform::GameObject;

TEST(ButtonHelper, SetReplacesAndAddKeeps) {
  platform::Engine engine;
  auto* button = GameObject::Create("Button")->AddComponent<platform::Button>();
  std::vector<std::string> calls;
  button->onClick.AddListener([&] { calls.push_back("old"); });

  ButtonHelper::SetListener(button, [&] { calls.push_back("one"); });
  button->onClick.Invoke();
  // "old" is absent because SetListener removes what was registered before, including listeners
  // added directly to onClick.
  EXPECT_EQ(calls, (std::vector<std::string>{"one"}));

  calls.clear();
  // The list form replaces "one" in the same way. AddListener then appends, and the calls come in
  // the order of registration.
  ButtonHelper::SetListener(button, {[&] { calls.push_back("a"); }, [&] { calls.push_back("b"); }});
  ButtonHelper::AddListener(button, {[&] { calls.push_back("c"); }});
  button->onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

  platform::LogCapture cap;
  ButtonHelper::SetListener(nullptr, [] {});
  // A null button is reported even when there are no listeners to add, so each of the two calls
  // accounts for one error.
  ButtonHelper::AddListener(nullptr, {});
  EXPECT_EQ(cap.Count(platform::LogLevel::Error), 2);
}

TEST(TextInputPersianFixer, MirrorsTypedTextShapedIntoTheLabel) {
  platform::Engine engine;
  GameObject* field = GameObject::Create("NameField");
  auto* input = field->AddComponent<platform::InputField>();
  auto* label = GameObject::Create("Preview")->AddComponent<platform::Text>();
  // The input field is already on the object when the fixer is added, and the fixer holds it
  // straight away, before any frame has run.
  auto* fixer = field->AddComponent<TextInputPersianFixer>();
  fixer->PersianTxt = label;
  EXPECT_EQ(fixer->textInput.get(), input);

  // Beh Alef: shaped into final Alef + initial Beh, on one line with its trailing space.
  input->set_text(utf8::Encode(U"\u0628\u0627"));
  EXPECT_EQ(label->text(), utf8::Encode(U"\uFE8E\uFE91 "));
  input->set_text("Ali");
  // Latin text reaches the label unshaped and without the trailing space that shaped lines get.
  EXPECT_EQ(label->text(), "Ali");

  // After the fixer is gone the input no longer calls it.
  platform::Destroy(fixer);
  // A frame runs before the next change so that a destroy carried out at the end of the frame has
  // taken effect. The label then keeps "Ali" although the input holds "x".
  engine.RunFrames(1);
  input->set_text("x");
  EXPECT_EQ(label->text(), "Ali");
}

TEST(TextInputPersianFixer, WithoutATextInputLogsAndStaysIdle) {
  platform::Engine engine;
  platform::LogCapture cap;
  // No frame is run here, so the error has to be logged while the component is being added. The
  // capture must therefore exist first.
  GameObject::Create("Lonely")->AddComponent<TextInputPersianFixer>();
  EXPECT_TRUE(cap.Contains("no text input", platform::LogLevel::Error));
}

TEST(TextInputHelper, PersianFixOfAnInput) {
  platform::Engine engine;
  auto* input = GameObject::Create("Field")->AddComponent<platform::InputField>();
  input->set_text(utf8::Encode(U"\u064A \u0628"));
  // Arabic Yeh becomes Farsi Yeh; words in visual order, no trailing space.
  const std::string fixed = utf8::Encode(U"\u0628 \u06CC");
  // GetPersian only returns the fixed text and leaves the input as typed, which the next check
  // confirms. ToPersian writes the same text back into the input.
  EXPECT_EQ(TextInputHelper::GetPersian(input), fixed);
  EXPECT_EQ(input->text(), utf8::Encode(U"\u064A \u0628"));
  TextInputHelper::ToPersian(input);
  EXPECT_EQ(input->text(), fixed);
}

TEST(CameraHelper, WorldPointRelativeToTheCanvasCentre) {
  platform::Engine engine;
  auto* cam = GameObject::Create("Camera")->AddComponent<platform::Camera>();
  auto* canvasRect = GameObject::Create("Canvas")->AddComponent<platform::RectTransform>();
  canvasRect->set_sizeDelta({400.f, 300.f});
  const platform::Rect r = canvasRect->rect();
  // These are fatal checks because the expected positions below are worked out from a 400 by 300
  // canvas.
  ASSERT_FLOAT_EQ(r.width, 400.f);
  ASSERT_FLOAT_EQ(r.height, 300.f);

  // A point straight ahead of the camera falls on the middle of the view, which is the origin of
  // canvas coordinates here, not a corner.
  const platform::Vector2 centre = CameraHelper::WorldToCanvasPoint(cam, {0.f, 0.f, 10.f}, canvasRect);
  EXPECT_NEAR(centre.x, 0.f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.f, 1e-3f);
  // Starting from a viewport position keeps the numbers independent of the camera's lens settings.
  // The offset from the centre is scaled by the canvas size: (0.75 - 0.5) * 400 = 100 and (0.25 -
  // 0.5) * 300 = -75.
  const platform::Vector3 world = cam->ViewportToWorldPoint({0.75f, 0.25f, 10.f});
  const platform::Vector2 p = CameraHelper::WorldToCanvasPoint(cam, world, canvasRect);
  EXPECT_NEAR(p.x, 100.f, 1e-2f);
  EXPECT_NEAR(p.y, -75.f, 1e-2f);

  platform::LogCapture cap;
  // Without a camera the result is the zero vector, the same value as a point in the centre, so
  // only the logged error tells the two apart.
  EXPECT_EQ(CameraHelper::WorldToCanvasPoint(nullptr, world, canvasRect), platform::Vector2(0.f, 0.f));
  EXPECT_EQ(cap.Count(platform::LogLevel::Error), 1);
}

}  // namespace
}  // namespace game
