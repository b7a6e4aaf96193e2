// The pointer event system: hit tests in draw order, canvas groups, clicks on buttons
// found by path, drags, enter/exit, and real input (touches and the mouse) through frames.
#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollRect.h"

namespace uitest {
namespace {

struct Counter {
  int clicks = 0;
  void Watch(Button* b) {
    b->onClick.AddListener([this] { ++clicks; });
  }
};

TEST_F(UiTest, AClickAtAPointReachesOnlyTheTopRaycastTarget) {
  GameObject* lower = MakeCanvas("Lower", 0);
  GameObject* canvas = MakeCanvas("Canvas", 1);
  // An area under everything, two overlapping buttons (B drawn after A), and a label on
  // top that does not take hits.
  GameObject* area = MakeImage("Area", canvas, {0, 0}, {700, 700});
  auto* events = area->AddComponent<PointerEvents>();
  int areaDowns = 0, areaClicks = 0;
  events->onPointerDown.AddListener([&](PointerEventData&) { ++areaDowns; });
  events->onPointerClick.AddListener([&](PointerEventData&) { ++areaClicks; });
  GameObject* a = MakeImage("A", canvas, {-50, 0}, {200, 200});
  GameObject* b = MakeImage("B", canvas, {50, 0}, {200, 200});
  GameObject* label = MakeImage("Label", canvas, {0, 0}, {400, 400});
  label->GetComponent<Image>()->set_raycastTarget(false);
  Counter ca, cb, cunder;
  ca.Watch(a->AddComponent<Button>());
  cb.Watch(b->AddComponent<Button>());
  // A button on a canvas sorted below: covered by the area everywhere.
  GameObject* under = MakeImage("Under", lower, {0, 0}, {200, 200});
  cunder.Watch(under->AddComponent<Button>());

  EventSystem* es = EventSystem::current();
  ASSERT_NE(es, nullptr);
  EXPECT_EQ(es->SimulateClick({360, 640}), b);  // the overlap: B is on top
  EXPECT_EQ(cb.clicks, 1);
  EXPECT_EQ(ca.clicks, 0);
  EXPECT_EQ(es->SimulateClick({360 - 140, 640}), a);  // only A there
  EXPECT_EQ(ca.clicks, 1);
  EXPECT_EQ(cb.clicks, 1);
  EXPECT_EQ(es->SimulateClick({360, 640 + 300}), area);  // only the area
  EXPECT_EQ(areaClicks, 1);
  EXPECT_EQ(areaDowns, 1);  // the buttons' presses never reached it
  EXPECT_EQ(cunder.clicks, 0);
  EXPECT_EQ(es->SimulateClick({5, 5}), nullptr);  // nothing there
  EXPECT_EQ(es->RaycastAll({360, 640}), (std::vector<GameObject*>{b, a, area, under}));

  // Sorting order beats creation order; a lower canvas gets hits where nothing covers it.
  lower->GetComponent<Canvas>()->set_sortingOrder(2);
  EXPECT_EQ(es->SimulateClick({360, 640}), under);
  EXPECT_EQ(cunder.clicks, 1);
  EXPECT_EQ(cb.clicks, 1);
}

TEST_F(UiTest, ACanvasGroupThatBlocksNothingLetsClicksThrough) {
  GameObject* canvas = MakeCanvas();
  GameObject* button = MakeImage("Button", canvas, {0, 0}, {200, 100});
  Counter c;
  c.Watch(button->AddComponent<Button>());
  // A full-screen overlay (with a child) over the button.
  GameObject* overlay = MakeImage("Overlay", canvas, {0, 0}, {720, 1280});
  MakeImage("Frame", overlay, {0, 0}, {400, 400});
  auto* group = overlay->AddComponent<CanvasGroup>();
  EventSystem* es = EventSystem::current();

  struct Case {
    bool blocks;
    float alpha;
    bool reachesButton;
  };
  int expected = 0;
  for (Case k : {Case{false, 1, true}, Case{true, 1, false}, Case{true, 0, false}, Case{false, 0, true}}) {
    group->blocksRaycasts = k.blocks;
    group->set_alpha(k.alpha);
    GameObject* hit = es->SimulateClick({360, 640});
    if (k.reachesButton) ++expected;
    EXPECT_EQ(hit, k.reachesButton ? button : nullptr) << "blocks " << k.blocks << " alpha " << k.alpha;
    EXPECT_EQ(c.clicks, expected) << "blocks " << k.blocks << " alpha " << k.alpha;
  }
  // A group that is not interactable keeps the button from firing, though it is hit.
  overlay->SetActive(false);
  auto* own = button->AddComponent<CanvasGroup>();
  own->interactable = false;
  es->SimulateClick({360, 640});
  EXPECT_EQ(c.clicks, expected);
  own->interactable = true;
  es->SimulateClick({360, 640});
  EXPECT_EQ(c.clicks, expected + 1);
}

constexpr const char* kMenu = R"({
  "name": "Canvas",
  "components": [ {"type": "RectTransform"}, {"type": "Canvas"},
                  {"type": "CanvasScaler", "referenceResolution": [720, 1280]} ],
  "children": [ {
    "name": "Menu",
    "components": [ {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]} ],
    "children": [ {
      "name": "PlayButton",
      "components": [ {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                       "anchoredPosition": [0, 200], "sizeDelta": [300, 100]},
                      {"type": "Image", "color": [0.2, 0.6, 1]},
                      {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5]}} ],
      "children": [ { "name": "Caption",
        "components": [ {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        {"type": "Text", "text": "Play", "fontSize": 40, "alignment": "MiddleCenter"} ] } ]
    }, {
      "name": "Hidden", "active": false,
      "components": [ {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}, {"type": "Button"} ]
    } ]
  } ]
})";

TEST_F(UiTest, AButtonFoundByPathFiresItsListenersOncePerClick) {
  LogCapture log;
  ASSERT_NE(Build(kMenu), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  auto* play = UI::Find<Button>("Canvas/Menu/PlayButton");
  ASSERT_NE(play, nullptr);
  int first = 0, second = 0;
  play->onClick.AddListener([&] { ++first; });
  int id = play->onClick.AddListener([&] { ++second; });

  // The centre is covered by the caption, which passes the click up to the button.
  Vector2 c;
  ASSERT_TRUE(UITest::ScreenCenter("Canvas/Menu/PlayButton", c));
  EXPECT_EQ(EventSystem::current()->RaycastTop(c)->name, "Caption");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(UITest::Click("Canvas/Menu/PlayButton"));
    EXPECT_EQ(first, i);
    EXPECT_EQ(second, i);
  }
  EXPECT_TRUE(UITest::Click("Canvas/Menu/PlayButton/Caption"));
  EXPECT_EQ(first, 4);
  play->onClick.RemoveListener(id);
  EXPECT_TRUE(UITest::Click("Canvas/Menu/PlayButton"));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 4);

  play->set_interactable(false);
  UITest::Click("Canvas/Menu/PlayButton");
  EXPECT_EQ(first, 5);
  play->set_interactable(true);
  play->onClick.RemoveAllListeners();
  EXPECT_TRUE(UITest::Click("Canvas/Menu/PlayButton"));
  EXPECT_EQ(first, 5);

  // Missing and inactive objects are reported, not clicked.
  LogCapture misses;
  EXPECT_FALSE(UITest::Click("Canvas/Menu/NoSuchButton"));
  EXPECT_FALSE(UITest::Click("Canvas/Menu/Hidden"));
  EXPECT_TRUE(misses.Contains("NoSuchButton", LogLevel::Error));
  EXPECT_TRUE(misses.Contains("not active", LogLevel::Error));
}

TEST_F(UiTest, ListenersMayChangeTheListWhileItRuns) {
  GameObject* canvas = MakeCanvas();
  auto* button = MakeImage("B", canvas, {0, 0}, {100, 100})->AddComponent<Button>();
  int a = 0, b = 0, late = 0;
  int idB = 0;
  button->onClick.AddListener([&] {
    ++a;
    button->onClick.RemoveListener(idB);           // removed before its turn: it must not run
    button->onClick.AddListener([&] { ++late; });  // added now: runs from the next click
  });
  idB = button->onClick.AddListener([&] { ++b; });
  UITest::Click("Canvas/B");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(late, 0);
  UITest::Click("Canvas/B");
  EXPECT_EQ(late, 1);
}

TEST_F(UiTest, PressReleasedElsewhereOrDraggedAwayDoesNotClick) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = MakeImage("B", canvas, {0, 0}, {200, 200});
  Counter c;
  Button* button = go->AddComponent<Button>();
  c.Watch(button);
  EventSystem* es = EventSystem::current();
  es->PointerDown({360, 640});
  EXPECT_TRUE(button->isPointerDown());
  EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
  es->PointerMove({360, 900});  // off the button
  EXPECT_EQ(button->currentState(), Selectable::State::Normal);
  es->PointerUp({360, 900});
  EXPECT_EQ(c.clicks, 0);
  // Back onto it before the release: that is a click.
  es->PointerDown({360, 640});
  es->PointerMove({360, 900});
  es->PointerMove({365, 645});
  es->PointerUp({365, 645});
  EXPECT_EQ(c.clicks, 1);
  // A cancelled touch never clicks.
  es->PointerDown({360, 640});
  es->PointerCancel();
  EXPECT_EQ(c.clicks, 1);
  EXPECT_FALSE(button->isPointerDown());
}

TEST_F(UiTest, DraggingAScrollViewScrollsAndDoesNotClickTheButtonUnderneath) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = MakeImage("View", canvas, {0, 0}, {400, 400});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  GameObject* content = GameObject::Create("Content", view->transform());
  RectTransform* crt =
      Place(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});  // 1000 tall, top-aligned
  scroll->set_content(crt);
  GameObject* item = MakeImage("Item", content, {0, 0}, {300, 300});
  Place(item, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {300, 300});
  Counter c;
  c.Watch(item->AddComponent<Button>());
  std::vector<Vector2> changes;
  scroll->onValueChanged.AddListener([&](Vector2 v) { changes.push_back(v); });
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);  // at the top

  ASSERT_TRUE(UITest::Drag("Canvas/View/Content/Item", {0, -200}));  // upward on screen
  EXPECT_EQ(c.clicks, 0);
  // The content follows the finger from where the drag began (the first 50 px move).
  EXPECT_NEAR(crt->anchoredPosition().y, 150, 0.01f);
  EXPECT_FALSE(changes.empty());
  // Far past the end: clamped at the bottom.
  UITest::Drag("Canvas/View/Content/Item", {0, -2000}, 8);
  EXPECT_NEAR(crt->anchoredPosition().y, 600, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.f, 1e-4f);
  EXPECT_EQ(c.clicks, 0);

  scroll->set_verticalNormalizedPosition(0.5f);
  EXPECT_NEAR(crt->anchoredPosition().y, 300, 0.01f);
  // Content moved by code past the edge is brought back at the end of the frame.
  crt->transform()->set_localPosition(crt->transform()->localPosition() + Vector3(0, -500, 0));
  engine.RunFrames(1);
  EXPECT_NEAR(crt->anchoredPosition().y, 0, 0.01f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
  // A tap without movement still clicks the item.
  EXPECT_TRUE(UITest::Click("Canvas/View/Content/Item"));
  EXPECT_EQ(c.clicks, 1);
}

TEST_F(UiTest, PointerAreasGetEnterExitDownUpAndDragWithScreenPositions) {
  GameObject* canvas = MakeCanvas();
  GameObject* left = MakeImage("Left", canvas, {-200, 0}, {200, 200});
  GameObject* right = MakeImage("Right", canvas, {200, 0}, {200, 200});
  std::vector<std::string> seen;
  Vector2 lastDragPos{0, 0}, lastDelta{0, 0}, press{0, 0};
  auto wire = [&](GameObject* go) {
    auto* pe = go->AddComponent<PointerEvents>();
    std::string n = go->name;
    pe->onPointerEnter.AddListener([&seen, n](PointerEventData&) { seen.push_back(n + " enter"); });
    pe->onPointerExit.AddListener([&seen, n](PointerEventData&) { seen.push_back(n + " exit"); });
    pe->onPointerDown.AddListener([&seen, n](PointerEventData&) { seen.push_back(n + " down"); });
    pe->onPointerUp.AddListener([&seen, n](PointerEventData&) { seen.push_back(n + " up"); });
    pe->onPointerClick.AddListener([&seen, n](PointerEventData&) { seen.push_back(n + " click"); });
    pe->onBeginDrag.AddListener([&seen, n](PointerEventData&) { seen.push_back(n + " begin"); });
    pe->onDrag.AddListener([&](PointerEventData& e) {
      lastDragPos = e.position;
      lastDelta = e.delta;
      press = e.pressPosition;
    });
    pe->onEndDrag.AddListener([&seen, n](PointerEventData&) { seen.push_back(n + " end"); });
  };
  wire(left);
  wire(right);
  EventSystem* es = EventSystem::current();
  es->PointerDown({160, 640});
  es->PointerMove({180, 650});
  es->PointerMove({560, 650});  // onto the right area
  es->PointerUp({560, 650});
  EXPECT_EQ(seen, (std::vector<std::string>{"Left enter", "Left down", "Left begin", "Left exit",
                                            "Right enter", "Left up", "Left end", "Right exit"}));
  // Bottom-left pixels, as Input reports them.
  EXPECT_EQ(press, Vector2(160, 1280 - 640));
  EXPECT_EQ(lastDragPos, Vector2(560, 1280 - 650));
  EXPECT_EQ(lastDelta, Vector2(380, 0));
  EXPECT_FALSE(es->IsPointerOverGameObject());
}

class UiInputTest : public UiTest {
 protected:
  UiInputTest() {
    input = engine.AddSystem<InputSystem>();
    script = input->AddSource<ScriptedInput>();
  }
  InputSystem* input;
  ScriptedInput* script;
};

TEST_F(UiInputTest, TouchesAndTheMouseClickOnceThroughRealFrames) {
  ASSERT_NE(Build(kMenu), nullptr);
  auto* play = UI::Find<Button>("Canvas/Menu/PlayButton");
  Counter c;
  c.Watch(play);
  Vector2 centre;
  ASSERT_TRUE(UITest::ScreenCenter("Canvas/Menu/PlayButton", centre));
  Vector2 bl{centre.x, 1280 - centre.y};  // input is bottom-left
  // A tap over three frames, a second finger elsewhere, then a mouse click alone.
  script->TouchAt(2, 0, TouchPhase::Began, bl)
      .TouchAt(3, 0, TouchPhase::Moved, bl + Vector2(3, 2))
      .TouchAt(3, 1, TouchPhase::Began, {10, 10})
      .TouchAt(4, 0, TouchPhase::Ended, bl + Vector2(3, 2))
      .TouchAt(5, 1, TouchPhase::Ended, {10, 10})
      .MouseMove(7, bl)
      .MouseButton(7, 0, true)
      .MouseButton(9, 0, false);
  engine.RunFrames(3);
  EXPECT_EQ(c.clicks, 0);
  EXPECT_TRUE(play->isPointerDown());
  engine.RunFrames(1);
  EXPECT_EQ(c.clicks, 1);
  engine.RunFrames(6);
  EXPECT_EQ(c.clicks, 2);
}

}  // namespace
}  // namespace uitest
