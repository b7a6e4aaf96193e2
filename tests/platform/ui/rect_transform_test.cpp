// Rect transforms on a screen canvas: anchors, pivot, size and position, the canvas
// scaler, and what happens to anchored rectangles when the screen changes size.
#include "UiFixture.h"

namespace uitest {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

TEST_F(UiTest, AnchorsPlaceRectsCorrectlyAfterAResize) {
  GameObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0;
  // Pinned 10 from the right and 20 from the top; a bar stretched along the bottom with
  // 20 margins, 30 up; a box in the middle.
  RectTransform* corner =
      Place(GameObject::Create("Corner", canvas->transform()), {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50});
  RectTransform* bar =
      Place(GameObject::Create("Bar", canvas->transform()), {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 60});
  RectTransform* box = Place(GameObject::Create("Box", canvas->transform()), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0.5f, 0.5f}, {0, 0}, {200, 200});

  struct Case {
    int w, h;
  };
  for (Case c : {Case{720, 1280}, Case{1080, 1920}, Case{1280, 720}, Case{720, 1280}}) {
    Screen::SetSize(c.w, c.h);
    engine.RunFrames(1);
    float s = static_cast<float>(c.w) / 720.f;                                 // matching the width
    float cw = static_cast<float>(c.w) / s, ch = static_cast<float>(c.h) / s;  // canvas units
    std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    ExpectRect(corner->GetScreenRect(), (cw - 10 - 100) * s, 20 * s, 100 * s, 50 * s, what + " corner");
    ExpectRect(bar->GetScreenRect(), 20 * s, (ch - 30 - 60) * s, (cw - 40) * s, 60 * s, what + " bar");
    ExpectRect(box->GetScreenRect(), (cw / 2 - 100) * s, (ch / 2 - 100) * s, 200 * s, 200 * s, what + " box");
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -20)) << what;
  }
}

TEST_F(UiTest, ReadingARectAfterAResizeNeedsNoFrame) {
  GameObject* canvas = MakeCanvas();
  RectTransform* corner =
      Place(GameObject::Create("Corner", canvas->transform()), {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 50});
  Screen::SetSize(400, 300);
  ExpectRect(corner->GetScreenRect(), 400 - 5 - 50, 300 - 5 - 50, 50, 50, "without a frame");
  Vector3 wc[4];
  corner->GetWorldCorners(wc);
  // World space of a screen canvas is pixels from the bottom left.
  EXPECT_NEAR(wc[0].x, 345, 0.01f);
  EXPECT_NEAR(wc[0].y, 5, 0.01f);
  EXPECT_NEAR(wc[2].x, 395, 0.01f);
  EXPECT_NEAR(wc[2].y, 55, 0.01f);
}

TEST_F(UiTest, MovingTheTransformMovesTheRectAndKeepsItAnchored) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = Place(GameObject::Create("Panel", canvas->transform()), {1, 1}, {1, 1}, {0.5f, 0.5f},
                            {-100, -100}, {100, 100});
  // Game code places UI objects through the transform (a drag control under the finger).
  rt->transform()->set_position({600, 1000, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(600 - 720, 1000 - 1280));
  ExpectRect(rt->GetScreenRect(), 550, 1280 - 1050, 100, 100, "moved");
  rt->transform()->set_localPosition({0, 0, 0});  // the canvas centre
  ExpectRect(rt->GetScreenRect(), 310, 590, 100, 100, "centred");
  // From now on it is anchored at its new offset from the top-right corner.
  Screen::SetSize(1000, 1280);
  ExpectRect(rt->GetScreenRect(), 1000 - 360 - 50, 590, 100, 100, "resized");
}

TEST_F(UiTest, CanvasScalerBlendsWidthAndHeightInLogSpace) {
  GameObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  auto* c = canvas->GetComponent<Canvas>();
  auto* rt = canvas->GetComponent<RectTransform>();
  Screen::SetSize(1440, 1280);  // twice the reference width, the same height
  struct Case {
    float match, scale;
  };
  for (Case k : {Case{0, 2.f}, Case{1, 1.f}, Case{0.5f, std::sqrt(2.f)}}) {
    scaler->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4f) << k.match;
    Rect r = rt->rect();
    EXPECT_NEAR(r.width, 1440 / k.scale, 0.01f) << k.match;
    EXPECT_NEAR(r.height, 1280 / k.scale, 0.01f) << k.match;
    ExpectRect(rt->GetScreenRect(), 0, 0, 1440, 1280, "the canvas covers the screen");
  }
}

TEST_F(UiTest, OffsetsPivotAndLocalScale) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel =
      Place(GameObject::Create("Panel", canvas->transform()), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->set_offsetMin({10, 20});
  panel->set_offsetMax({-30, -40});
  EXPECT_EQ(panel->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(panel->offsetMax(), Vector2(-30, -40));
  ExpectRect(panel->GetScreenRect(), 10, 40, 720 - 40, 1280 - 60, "inset");

  // A child at the panel's lower-left corner, pivot at its own lower-left, under a
  // panel scaled 2x about its centre.
  RectTransform* child =
      Place(GameObject::Create("Child", panel->transform()), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  panel->transform()->set_localScale({2, 2, 1});
  Rect pr = panel->GetScreenRect();
  ExpectRect(pr, 10 - 340, 40 - 610, 1360, 2440, "scaled panel");
  ExpectRect(child->GetScreenRect(), pr.x, pr.y + pr.height - 20, 20, 20, "child of the scaled panel");
}

}  // namespace
}  // namespace uitest
