// What the canvases hand the renderer (null backend): draw order, group alpha, image
// fills, text glyphs, masks and button tints.
#include "UiFixture.h"
#include "platform/render/Texture.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerEvents.h"

namespace uitest {
namespace {

// Area by the shoelace formula; the corners must run in order round the edge, in either direction.
// For (0,0), (100,0), (100,50), (0,50) the terms are 0, 5000, 5000 and 0, and half their sum is
// 5000. A repeated corner adds nothing, so a triangle given as a quad is measured correctly too.
float Area(const Quad2D& q) {
  float a = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2& p = q.corners[i];
    const Vector2& n = q.corners[(i + 1) % 4];
    a += p.x * n.y - n.x * p.y;
  }
  return std::abs(a) / 2;
}

// Adds the quads up as they are: overlapping parts count twice and clip rectangles are ignored.
float TotalArea(const DrawList2D& l) {
  float a = 0;
  for (auto& q : l.quads()) a += Area(q);
  return a;
}

// The smallest upright rectangle round all corners, without regard to clips. The limits start
// inside out, so an empty list gives a width and height of about -2e9; callers that need real
// bounds must have at least one quad.
Rect BoundsOf(const std::vector<Quad2D>& quads) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& q : quads)
    for (auto& c : q.corners) {
      x0 = std::min(x0, c.x);
      y0 = std::min(y0, c.y);
      x1 = std::max(x1, c.x);
      y1 = std::max(y1, c.y);
    }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Each image has its own colour, so the list of quad colours shows which objects were drawn and in
// what order.
TEST_F(UiTest, CanvasesDrawBySortingOrderThenHierarchy) {
  // The canvas with order 5 is created before the one with order -1, so drawing in order of
  // creation would give the wrong result.
  GameObject* top = MakeCanvas("Top", 5);
  GameObject* bottom = MakeCanvas("Bottom", -1);
  GameObject* parent = MakeImage("P", top, {0, 0}, {100, 100}, {1, 0, 0, 1});
  // A child is drawn after its parent but before the parent's next sibling, so green has to come
  // between red and blue.
  MakeImage("Child", parent, {0, 0}, {50, 50}, {0, 1, 0, 1});
  MakeImage("Sibling", top, {0, 0}, {100, 100}, {0, 0, 1, 1});
  MakeImage("Under", bottom, {0, 0}, {100, 100}, {1, 1, 0, 1});
  GameObject* off = MakeImage("Off", top, {0, 0}, {100, 100}, {1, 1, 1, 1});
  // The inactive object and the disabled image below must leave no quad at all, so six images give
  // four colours.
  off->SetActive(false);
  MakeImage("Disabled", top, {0, 0}, {100, 100}, {0, 1, 1, 1})->GetComponent<Image>()->set_enabled(false);
  engine.RunFrames(1);
  std::vector<Color> colors;
  for (auto& q : ui->drawList().quads()) colors.push_back(q.color);
  EXPECT_EQ(colors, (std::vector<Color>{{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesAndZeroDrawsNothing) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {300, 300}, {1, 1, 1, 0.8f});
  GameObject* inner = MakeImage("Inner", panel, {0, 0}, {100, 100}, {1, 1, 1, 1});
  panel->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  inner->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  engine.RunFrames(1);
  ASSERT_EQ(ui->drawList().quads().size(), 2u);
  // The panel's own 0.8 times its group's 0.5 is 0.4. The inner image has 1 * 0.5 * 0.5 = 0.25:
  // both groups count, but the panel image's 0.8 does not pass to its child.
  EXPECT_FLOAT_EQ(ui->drawList().quads()[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(ui->drawList().quads()[1].color.a, 0.25f);
  // The inner group now leaves out the panel's factor, so just its own 0.5 remains.
  inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(ui->drawList().quads()[1].color.a, 0.5f);
  panel->GetComponent<CanvasGroup>()->set_alpha(0);
  engine.RunFrames(1);
  ASSERT_EQ(ui->drawList().quads().size(), 1u);  // only the child that ignores its parents
  // With the parent counted again the product is 0 * 0.5 = 0, and the child disappears as well.
  inner->GetComponent<CanvasGroup>()->ignoreParentGroups = false;
  engine.RunFrames(1);
  EXPECT_TRUE(ui->drawList().quads().empty());
}

TEST_F(UiTest, FilledImagesCoverTheirFillOfTheRect) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = MakeImage("Bar", canvas, {0, 0}, {200, 100});
  auto* img = go->GetComponent<Image>();
  img->set_type(Image::Type::Filled);
  // The rectangle is centred on the 720x1280 screen, so r is {260, 590, 200, 100}.
  const Rect r = go->GetComponent<RectTransform>()->GetScreenRect();
  struct Case {
    Image::FillMethod method;
    // The meaning depends on the method. In these cases horizontal fills start at the left for 0
    // and at the right for 1, vertical ones at the bottom for 0 and at the top for 1, and radial
    // ones at the bottom for 0 and at the top for 2.
    int origin;
    float fill;
    Rect expectBounds;  // top-left pixels
  };
  // With r.x at 260, the second case fills a quarter of 200 from the right: 50 pixels starting at
  // 260 + 150 = 410. Screen y grows downwards, so a half fill from the bottom starts at r.y + 50.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.5f, {r.x, r.y, 100, 100}},
      {Image::FillMethod::Horizontal, 1, 0.25f, {r.x + 150, r.y, 50, 100}},
      {Image::FillMethod::Vertical, 0, 0.5f, {r.x, r.y + 50, 200, 50}},
      {Image::FillMethod::Vertical, 1, 0.3f, {r.x, r.y, 200, 30}},
      {Image::FillMethod::Radial360,
       2,
       0.5f,
       {r.x + 100, r.y, 100, 100}},  // from the top, clockwise: the right half
      {Image::FillMethod::Radial360,
       0,
       0.25f,
       {r.x, r.y + 50, 100, 50}},  // from the bottom: the lower-left quarter
  };
  for (const Case& c : cases) {
    img->set_fillMethod(c.method);
    img->set_fillOrigin(c.origin);
    img->set_fillAmount(c.fill);
    engine.RunFrames(1);
    std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                       std::to_string(c.origin) + " fill " + std::to_string(c.fill);
    // Area and bounds are both needed: the area does not show where the fill lies, and the bounds
    // do not show whether a radial shape fills them.
    EXPECT_NEAR(TotalArea(ui->drawList()), 200 * 100 * c.fill, 0.5f) << what;
    Rect b = BoundsOf(ui->drawList().quads());
    EXPECT_NEAR(b.x, c.expectBounds.x, 0.01f) << what;
    EXPECT_NEAR(b.y, c.expectBounds.y, 0.01f) << what;
    EXPECT_NEAR(b.width, c.expectBounds.width, 0.01f) << what;
    EXPECT_NEAR(b.height, c.expectBounds.height, 0.01f) << what;
  }
  // Radial fills at any amount cover that share of the area, either way round.
  img->set_fillMethod(Image::FillMethod::Radial360);
  for (float f : {0.1f, 0.125f, 0.6f, 0.9f})
    for (bool cw : {true, false}) {
      img->set_fillClockwise(cw);
      img->set_fillAmount(f);
      engine.RunFrames(1);
      // One eighth of a turn ends at a corner of the rectangle, even though it is not square: half
      // of a 100x50 quarter is 2500, which is 20000 / 8. The -1 marks amounts with no exact
      // figure, which are only checked to lie between nothing and the full area. Comparing with ==
      // works because 0.125 is exact in binary.
      float expected = f == 0.125f ? 200 * 100 / 8.f : -1;  // exactly the corner at 1/8
      if (expected > 0) {
        EXPECT_NEAR(TotalArea(ui->drawList()), expected, 0.5f);
      }
      EXPECT_GT(TotalArea(ui->drawList()), 0);
      EXPECT_LT(TotalArea(ui->drawList()), 200 * 100 + 0.5f);
    }
  img->set_fillAmount(2);  // clamped
  EXPECT_EQ(img->fillAmount(), 1);
  // An amount of 0 must give no quad, not one of zero size.
  img->set_fillAmount(0);
  engine.RunFrames(1);
  EXPECT_TRUE(ui->drawList().quads().empty());
}

TEST_F(UiTest, SpriteRegionsMapToTextureCoordinates) {
  GameObject* canvas = MakeCanvas();
  auto tex = std::make_shared<Texture2D>(64, 32, "Atlas");
  GameObject* go = MakeImage("Icon", canvas, {0, 0}, {100, 100});
  auto* img = go->GetComponent<Image>();
  // The region starts at x 16 and is 32 wide in a texture of 64x32, so u runs from 16/64 = 0.25 to
  // 48/64 = 0.75 and v from 0 to 16/32 = 0.5.
  img->set_sprite(Sprite::FromTexture(tex, {16, 0, 32, 16}));
  engine.RunFrames(1);
  ASSERT_EQ(ui->drawList().quads().size(), 1u);
  const Quad2D& q = ui->drawList().quads()[0];
  EXPECT_EQ(q.texture, tex);
  EXPECT_EQ(q.uv[0], Vector2(0.25f, 0));     // top-left
  EXPECT_EQ(q.uv[2], Vector2(0.75f, 0.5f));  // bottom-right
  // Keeping the 2:1 sprite's shape inside the square rect.
  img->set_preserveAspect(true);
  engine.RunFrames(1);
  // The width of 100 is the limit, so a 2:1 sprite becomes 50 high and leaves the rest of the
  // square empty.
  Rect b = BoundsOf(ui->drawList().quads());
  EXPECT_NEAR(b.width, 100, 0.01f);
  EXPECT_NEAR(b.height, 50, 0.01f);
}

// A single letter gives a single quad, so its bounds can be compared directly with the label's
// rectangle for each alignment.
TEST_F(UiTest, ATextOfOneGlyphPutsItsInkInsideItsRect) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = GameObject::Create("Label", canvas->transform());
  RectTransform* rt = Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
  auto* text = go->AddComponent<Text>();
  text->set_text("W");
  text->set_fontSize(80);
  text->set_color({0, 0, 0, 1});
  const Rect r = rt->GetScreenRect();
  for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    text->set_alignment(a);
    engine.RunFrames(1);
    ASSERT_EQ(ui->drawList().quads().size(), 1u);
    const Quad2D& q = ui->drawList().quads()[0];
    EXPECT_TRUE(q.alphaMask);
    ASSERT_TRUE(q.texture);
    Rect b = BoundsOf({q});
    EXPECT_GE(b.x, r.x - 0.5f);
    EXPECT_GE(b.y, r.y - 0.5f);
    EXPECT_LE(b.x + b.width, r.x + r.width + 0.5f);
    EXPECT_LE(b.y + b.height, r.y + r.height + 0.5f);
    EXPECT_GT(b.width, 40);  // a capital W at 80 units is wide
    // The glyph's texels carry ink.
    int inked = 0;
    // The uv corners are turned back into texel positions, so only this glyph's part of the
    // texture is searched. Each pixel has four bytes and the last one is alpha: in a texture 256
    // texels wide, x 3 and y 2 lead to byte (512 + 3) * 4 + 3 = 2063.
    auto& px = q.texture->pixels();
    int tw = q.texture->width();
    for (int y = static_cast<int>(q.uv[0].y * q.texture->height());
         y < static_cast<int>(q.uv[2].y * q.texture->height()); ++y)
      for (int x = static_cast<int>(q.uv[0].x * tw); x < static_cast<int>(q.uv[2].x * tw); ++x)
        if (px[(static_cast<size_t>(y) * tw + x) * 4 + 3] > 128) ++inked;
    EXPECT_GT(inked, 100);
    if (a == TextAnchor::UpperLeft) {
      EXPECT_LT(b.x - r.x, 10);
    } else if (a == TextAnchor::LowerRight) {
      EXPECT_LT(r.x + r.width - (b.x + b.width), 10);
    } else {
      // The tolerance is wider here because a letter's ink need not sit exactly in the middle of
      // the space the font gives it.
      EXPECT_NEAR(b.x + b.width / 2, r.x + r.width / 2, 6);
    }
  }
  // Glyphs are rasterised at their on-screen size: twice the screen, twice the bitmap.
  text->set_alignment(TextAnchor::UpperLeft);
  engine.RunFrames(1);
  float w1 = BoundsOf(ui->drawList().quads()).width;
  // The scale factor stands in for a larger screen. The 3 pixels allowed below leave room for
  // glyph bitmaps being a whole number of pixels in size.
  canvas->GetComponent<Canvas>()->set_scaleFactor(2);
  engine.RunFrames(1);
  EXPECT_NEAR(BoundsOf(ui->drawList().quads()).width, 2 * w1, 3);
}

TEST_F(UiTest, TextWrapsTruncatesAndMeasures) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = GameObject::Create("Label", canvas->transform());
  Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 70});
  auto* text = go->AddComponent<Text>();
  text->set_fontSize(30);
  text->set_text("one two three four five six");
  EXPECT_GT(text->preferredWidth(), 200);  // wider than the rect on one line
  const TextLayout l = text->CurrentLayout();
  EXPECT_GE(l.lines.size(), 2u);
  EXPECT_TRUE(l.truncated);  // not all lines fit in 70 units
  for (auto& line : l.lines) EXPECT_LE(line.width, 200.5f);
  // The lines that did not fit in the height now appear, so the count must grow.
  text->set_verticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_GT(text->CurrentLayout().lines.size(), l.lines.size());
  text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->CurrentLayout().lines.size(), 1u);
  // Best fit shrinks the text until it fits.
  text->set_horizontalOverflow(HorizontalWrapMode::Wrap);
  // Both overflow modes go back to the setting that truncated at size 30, so a text that now fits
  // can only be due to the smaller font.
  text->set_verticalOverflow(VerticalWrapMode::Truncate);
  text->set_bestFit(true);
  text->bestFitMinSize = 8;
  text->bestFitMaxSize = 60;
  // The upper limit of 60 would allow larger text, but 30 was already too big for this rectangle,
  // so the chosen size must be below it.
  EXPECT_LT(text->usedFontSize(), 30);
  EXPECT_FALSE(text->CurrentLayout().truncated);
}

TEST_F(UiTest, MasksClipTheirChildrenAndTheirHits) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = MakeImage("View", canvas, {0, 0}, {200, 200});
  view->AddComponent<RectMask2D>();
  // The child is 600 wide round x 360, so it reaches from 60 to 660, while the mask shows only 260
  // to 460.
  GameObject* big = MakeImage("Big", view, {0, 0}, {600, 200});
  auto* pe = big->AddComponent<PointerEvents>();
  int downs = 0;
  pe->onPointerDown.AddListener([&](PointerEventData&) { ++downs; });
  engine.RunFrames(1);
  ASSERT_EQ(ui->drawList().quads().size(), 2u);
  // The masking object's own quad comes first and is not clipped; the clip applies to its
  // children.
  EXPECT_FALSE(ui->drawList().quads()[0].hasClip);
  const Quad2D& child = ui->drawList().quads()[1];
  EXPECT_TRUE(child.hasClip);
  // A centred 200x200 box starts at (720 - 200) / 2 = 260 and (1280 - 200) / 2 = 540.
  EXPECT_EQ(child.clip, (Rect{260, 540, 200, 200}));
  EventSystem::current()->SimulateClick({360, 640});
  EXPECT_EQ(downs, 1);
  EventSystem::current()->SimulateClick({600, 640});  // on the child, outside the mask
  EXPECT_EQ(downs, 1);
  // A Mask can hide its own graphic and still clip.
  view->GetComponent<RectMask2D>()->set_enabled(false);
  view->AddComponent<Mask>()->showMaskGraphic = false;
  engine.RunFrames(1);
  ASSERT_EQ(ui->drawList().quads().size(), 1u);
  EXPECT_TRUE(ui->drawList().quads()[0].hasClip);
}

TEST_F(UiTest, ButtonsTintTheirGraphicByState) {
  GameObject* canvas = MakeCanvas();
  GameObject* go = MakeImage("B", canvas, {0, 0}, {200, 200}, {0.5f, 1, 1, 1});
  auto* button = go->AddComponent<Button>();
  button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->colors.colorMultiplier = 1;
  // Runs a frame first, because a change of state shows in the draw list only once the list is
  // rebuilt. at(0) throws if nothing was drawn.
  auto drawn = [&] {
    engine.RunFrames(1);
    return ui->drawList().quads().at(0).color;
  };
  EXPECT_EQ(drawn(), (Color{0.5f, 1, 1, 1}));
  EventSystem::current()->PointerDown({360, 640});
  // The tint multiplies the image's colour per channel: 0.5 * 0.5 = 0.25 for red and 1 * 0.5 = 0.5
  // for green and blue.
  EXPECT_EQ(drawn(), (Color{0.25f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(go->GetComponent<Image>()->color(), (Color{0.5f, 1, 1, 1}));  // the colour itself is untouched
  EventSystem::current()->PointerUp({360, 640});
  EXPECT_EQ(drawn(), (Color{0.5f, 1, 1, 1}));
  button->set_interactable(false);
  Color d = button->colors.disabledColor;
  // Only red carries the image's own factor of 0.5; its other channels are 1 and leave the
  // disabled colour as it is.
  EXPECT_EQ(drawn(), (Color{0.5f * d.r, d.g, d.b, d.a}));
}

// The walk tells each button what the CanvasGroups above allow, as the button reads it for
// itself: the nearest group that forbids or stops the climb decides.
TEST_F(UiTest, CanvasGroupsAboveAButtonDecideWhetherItDrawsDisabled) {
  struct Group {
    bool interactable, ignoreParents, enabled;
  };
  struct Case {
    const char* what;
    Group outer, inner;
    bool disabled;
  };
  // The button asks the inner group first, then the outer one. A disabled group is skipped
  // together with its ignoreParents flag, so "inner off" still reaches the outer group that
  // forbids. In the last case the outer flag only cuts off groups above the outer one, so its own
  // refusal still counts.
  const Case cases[] = {
      {"both allow", {true, false, true}, {true, false, true}, false},
      {"outer forbids", {false, false, true}, {true, false, true}, true},
      {"inner forbids", {true, false, true}, {false, false, true}, true},
      {"inner stops the climb", {false, false, true}, {true, true, true}, false},
      {"inner off", {false, false, true}, {true, true, false}, true},
      {"outer forbids, stopping", {false, true, true}, {true, false, true}, true},
  };
  for (const Case& c : cases) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = MakeImage("Outer", canvas, {0, 0}, {400, 400}, Color::clear());
    GameObject* inner = GameObject::Create("Inner", outer->transform());
    // Anchors from 0 to 1 with no extra size make the inner object fill the outer one.
    Place(inner, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* go = MakeImage("B", inner, {0, 0}, {200, 200}, Color::white());
    auto* button = go->AddComponent<Button>();
    button->colors.colorMultiplier = 1;
    for (auto [obj, g] : {std::pair{outer, c.outer}, std::pair{inner, c.inner}}) {
      auto* group = obj->AddComponent<CanvasGroup>();
      group->interactable = g.interactable;
      group->ignoreParentGroups = g.ignoreParents;
      group->set_enabled(g.enabled);
    }
    engine.RunFrames(1);
    EXPECT_EQ(button->IsInteractable(), !c.disabled) << c.what;
    // The button's image is the deepest object and is drawn last, so back() finds it whether or
    // not the fully transparent outer image leaves a quad.
    const auto& quads = ui->drawList().quads();
    ASSERT_FALSE(quads.empty()) << c.what;
    EXPECT_EQ(quads.back().color, c.disabled ? button->colors.disabledColor : button->colors.normalColor)
        << c.what;
    // Each case builds its own canvas; one left over would add its quads to the next case's list.
    Engine::Current()->DestroyImmediate(canvas);
  }
}

}  // namespace
}  // namespace uitest
