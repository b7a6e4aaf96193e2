/*
 * Turns a UTF-8 string into textured quads, laid out at the pixel size the text takes on screen
 * and converted back to canvas units for placing. Setters only store values; the next Draw,
 * CurrentLayout or usedFontSize goes through EnsureLayout, which compares a key of the inputs with
 * the cached one and lays out again on a difference.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Text::Text() {
  raycastTarget_ = true;
}

const std::shared_ptr<Font>& Text::font() const {
  if (!font_) font_ = Font::Get(fontName_, bold_);
  return font_;
}

void Text::set_font(std::shared_ptr<Font> f) {
  if (!f) f = Font::Get();
  fontName_ = f->name();
  bold_ = f->bold();
  font_ = std::move(f);
}

void Text::SetFont(const std::string& name, bool bold) {
  set_font(Font::Get(name, bold));
}

float Text::PixelScale() const {
  Transform* t = transform();
  if (!t) return 1.f;
  Matrix4x4 m = t->localToWorldMatrix();
  return glm::length(Vector3(m[1]));
}

void Text::EnsureLayout(float scale) {
  RectTransform* rt = rectTransform();
  EnsureLayout(scale, rt ? rt->rect() : Rect{});
}

void Text::EnsureLayout(float scale, const Rect& r) {
  const std::shared_ptr<Font>& f = font();
  LayoutKey k;
  k.font = f.get();
  k.generation = f->generation();
  k.width = r.width;
  k.height = r.height;
  k.alignment = alignment_;
  k.h = horizontalOverflow_;
  k.v = verticalOverflow_;
  k.lineSpacing = lineSpacing_;
  k.bestFit = bestFit_;
  k.minSize = bestFitMinSize;
  k.maxSize = bestFitMaxSize;
  k.fontSize = fontSize_;
  // Glyphs are rasterised at the size they take on screen, within the font's limit.
  float size = static_cast<float>(std::max(fontSize_, 1));
  // With fontSize 14 and scale 1.3, 18.2 rounds to 18 and perUnit becomes 18/14, about 1.286.
  // Dividing by that instead of 1.3 cancels the rounding when glyphs return to canvas units.
  int raster = std::clamp(static_cast<int>(std::lround(size * scale)), 1, Font::kMaxPixelSize);
  float perUnit = static_cast<float>(raster) / size;  // layout pixels per canvas unit
  // Best fit has no raster size yet, so the rectangle grows by the true scale; the floor keeps
  // later divisions by perUnit away from zero.
  if (bestFit_) perUnit = std::max(scale, 1e-4f);
  // The fitted size is a result, not an input, so the key holds the scale in thousandths instead:
  // 1.5 is stored as 1500.
  k.rasterSize = bestFit_ ? static_cast<int>(std::lround(scale * 1000.f)) : raster;
  if (hasLayout_ && k == key_ && text_ == layoutText_) return;

  std::u32string cps = DecodeUtf8(text_);
  TextLayoutSettings s;
  s.width = r.width * perUnit;
  s.height = r.height * perUnit;
  s.alignment = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.lineSpacing = lineSpacing_;
  if (bestFit_) {
    // Sizes 10 to 40 at 1.5 search 15 to 60 pixels, the font's limit permitting; a result of 33 is
    // reported as 22 canvas units. Using lo as the floor for hi keeps the range valid when the
    // maximum is below the minimum.
    int lo = std::clamp(static_cast<int>(std::lround(static_cast<float>(bestFitMinSize) * perUnit)), 1,
                        Font::kMaxPixelSize);
    int hi = std::clamp(static_cast<int>(std::lround(static_cast<float>(bestFitMaxSize) * perUnit)), lo,
                        Font::kMaxPixelSize);
    raster = f->BestFitSize(cps, s, lo, hi);
    usedSize_ = static_cast<int>(std::lround(static_cast<float>(raster) / perUnit));
  } else {
    usedSize_ = fontSize_;
  }
  s.pixelSize = raster;
  layout_ = f->Layout(cps, s);
  layoutScale_ = perUnit;
  key_ = k;
  // Read again after Layout: if that call moved the generation, the number in k would mismatch
  // next time and force another layout.
  key_.generation = f->generation();  // glyphs keep their pages alive, old ones included
  layoutText_ = text_;
  hasLayout_ = true;
}

const TextLayout& Text::CurrentLayout() {
  EnsureLayout(PixelScale());
  return layout_;
}

int Text::usedFontSize() {
  EnsureLayout(PixelScale());
  return usedSize_;
}

float Text::preferredWidth() {
  float scale = std::max(PixelScale(), 1e-4f);
  float size = static_cast<float>(std::max(fontSize_, 1));
  int raster = std::clamp(static_cast<int>(std::lround(size * scale)), 1, Font::kMaxPixelSize);
  // Measured at raster size, then scaled back: 100 pixels at raster 28 for size 14 is 50 units.
  // Neither the rectangle nor best fit plays a part.
  return font()->MeasureText(text_, raster, lineSpacing_).x * size / static_cast<float>(raster);
}

float Text::preferredHeight() {
  float scale = std::max(PixelScale(), 1e-4f);
  float size = static_cast<float>(std::max(fontSize_, 1));
  int raster = std::clamp(static_cast<int>(std::lround(size * scale)), 1, Font::kMaxPixelSize);
  return font()->MeasureText(text_, raster, lineSpacing_).y * size / static_cast<float>(raster);
}

void Text::Draw(DrawList2D& out, const GraphicDrawState& st) {
  RectTransform* rt = st.rectTransform ? st.rectTransform : rectTransform();
  if (!rt || fontSize_ <= 0) return;
  Color col = DrawColor(st.alpha);
  if (col.a <= 0) return;
  float scale = PixelScale();
  if (scale <= 1e-6f) return;
  const Rect r = st.rectTransform ? st.rect : rt->rect();
  EnsureLayout(scale, r);
  Matrix4x4 m = transform()->localToWorldMatrix();
  float k = layoutScale_;
  float top = r.y + r.height;
  // Layout y grows downwards from the top edge, canvas y upwards. For a rectangle at (-50, -20)
  // sized 100 by 40 and k = 2, layout point (10, 6) becomes (-45, 17).
  auto toLocal = [&](float lx, float ly) { return Vector2(r.x + lx / k, top - ly / k); };
  auto emit = [&](float lx, float ly, float lw, float lh, const std::shared_ptr<Texture2D>& tex, Vector2 uv0,
                  Vector2 uv1, bool mask) {
    Quad2D q;
    q.color = col;
    q.texture = tex;
    q.alphaMask = mask;
    q.hasClip = st.hasClip;
    q.clip = st.clip;
    const Vector2 lp[4] = {toLocal(lx, ly), toLocal(lx + lw, ly), toLocal(lx + lw, ly + lh),
                           toLocal(lx, ly + lh)};
    const Vector2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
      q.corners[i] = ToScreen(m, lp[i].x, lp[i].y, st.screenHeight);
      q.uv[i] = uv[i];
    }
    out.Add(q);
  };
  for (const PlacedGlyph& g : layout_.glyphs)
    emit(g.x, g.y, g.width, g.height, g.texture, g.uvMin, g.uvMax, true);
  if (caretVisible_) {
    FontMetrics fm = font()->Metrics(layout_.pixelSize);
    float x = 0, baseline = fm.ascender;
    // With no lines the caret starts at the rectangle's top left corner, since baseline minus
    // ascender is then 0.
    if (!layout_.lines.empty()) {
      const TextLine& last = layout_.lines.back();
      x = last.x + last.width;
      baseline = last.baseline;
    }
    float w = std::max(1.f, static_cast<float>(layout_.pixelSize) / 14.f);
    emit(x, baseline - fm.ascender, w, fm.ascender - fm.descender, nullptr, {0, 0}, {1, 1}, false);
  }
}

}  // namespace platform
