/*
 * Turns a string into textured quads, one mesh for each font atlas texture the glyphs use. The
 * setters only store values and mark the layout stale; the work waits for Rebuild, which size,
 * Geometry, bounds and Collect call before they read the pages or the box size. Meshes are built
 * in the object's local space, so moving the object needs no new layout: the transform is applied
 * when the meshes are handed out.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::TextMesh, "TextMesh");

namespace {
constexpr float kWorldPerPixel = 0.1f;  // at characterSize 1
}

const std::shared_ptr<Material>& TextMesh::FallbackMaterial() const {
  static const std::shared_ptr<Material> m = [] {
    auto p = std::make_shared<Material>("Unlit/Text");
    p->name = "Default-Text";
    return p;
  }();
  return m;
}

void TextMesh::set_text(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  dirty_ = true;
}
// Zero is kept as it is and stands for the default; Rebuild swaps in kDefaultFontSize, so the
// getter still reports 0.
void TextMesh::set_fontSize(int s) {
  s = std::clamp(s, 0, Font::kMaxPixelSize);
  if (s != fontSize_) dirty_ = true;
  fontSize_ = s;
}
void TextMesh::set_characterSize(float s) {
  s = std::isfinite(s) ? std::max(0.f, s) : 1.f;
  if (s != characterSize_) dirty_ = true;
  characterSize_ = s;
}
void TextMesh::set_color(const Color& c) {
  if (c == color_) return;
  color_ = c;
  dirty_ = true;
}
void TextMesh::set_anchor(TextAnchor a) {
  if (a == anchor_) return;
  anchor_ = a;
  dirty_ = true;
}
void TextMesh::set_lineSpacing(float s) {
  s = std::isfinite(s) ? s : 1.f;
  if (s != lineSpacing_) dirty_ = true;
  lineSpacing_ = s;
}
// The early return also needs a loaded font. Dropping font_ makes the next Rebuild fetch the font
// for the new name and weight.
void TextMesh::set_font(const std::string& name, bool bold) {
  if (name == fontName_ && bold == bold_ && font_) return;
  fontName_ = name;
  bold_ = bold;
  font_.reset();
  dirty_ = true;
}

// Does nothing while neither the fields nor the font's generation have changed since the last
// build. The generation check matters because glyph positions and textures come from the font and
// may go stale with no setter called.
void TextMesh::Rebuild() {
  if (!font_) font_ = Font::Get(fontName_, bold_);
  if (!dirty_ && generation_ == font_->generation()) return;
  dirty_ = false;
  pages_.clear();
  size_ = {0, 0};
  std::u32string text = DecodeUtf8(text_);
  int px = fontSize_ > 0 ? fontSize_ : kDefaultFontSize;
  TextLayoutSettings s;
  s.pixelSize = px;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.lineSpacing = lineSpacing_;
  s.alignment = TextAnchor::UpperLeft;
  TextLayout measure = font_->Layout(text, s);
  // Lay out again in a box of the text's own size, so lines align as the anchor says.
  s.width = measure.width;
  s.height = measure.height;
  s.alignment = anchor_;
  TextLayout layout = font_->Layout(text, s);
  // Read after both layouts, so a generation change they cause themselves does not force another
  // rebuild on the next call.
  generation_ = font_->generation();
  float k = characterSize_ * kWorldPerPixel;
  float W = s.width, H = s.height;
  int a = static_cast<int>(anchor_);
  // Relies on TextAnchor being numbered row by row, three to a row. Value 5 gives column 2 and row
  // 1, so ax is the full width and ay half the height: the middle of the right edge.
  float ax = (a % 3) * 0.5f * W, ay = (a / 3) * 0.5f * H;
  size_ = {W * k, H * k};
  for (const PlacedGlyph& g : layout.glyphs) {
    if (!g.texture) continue;
    auto it =
        std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.texture == g.texture; });
    if (it == pages_.end()) {
      Page p;
      p.texture = g.texture;
      p.mesh = std::make_shared<Mesh>("Text");
      pages_.push_back(p);
      it = pages_.end() - 1;
    }
    Mesh& m = *it->mesh;
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    float x0 = (g.x - ax) * k, x1 = (g.x + g.width - ax) * k;
    // Layout y grows downwards and world y upwards, hence the minus signs; y0 is the glyph's top
    // edge.
    float y0 = -(g.y - ay) * k, y1 = -(g.y + g.height - ay) * k;
    // Mesh texture coordinates run up; the atlas's rows run down.
    Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    Vector2 uv[4] = {{g.uvMin.x, 1 - g.uvMin.y},
                     {g.uvMax.x, 1 - g.uvMin.y},
                     {g.uvMax.x, 1 - g.uvMax.y},
                     {g.uvMin.x, 1 - g.uvMax.y}};
    for (int i = 0; i < 4; ++i) {
      m.vertices.push_back(corners[i]);
      // Normals face -Z, towards a camera that looks along +Z.
      m.normals.push_back({0, 0, -1});
      m.uv.push_back(uv[i]);
      m.colors.push_back(color_);
    }
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  for (auto& p : pages_) {
    p.mesh->RecalculateBounds();
    p.mesh->MarkChanged();
  }
}

Vector2 TextMesh::size() {
  Rebuild();
  return size_;
}

void TextMesh::Geometry(std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4x4>>& out) {
  Rebuild();
  if (!transform()) return;
  Matrix4x4 model = transform()->localToWorldMatrix();
  for (auto& p : pages_) out.emplace_back(p.mesh, model);
}

Box3 TextMesh::bounds() {
  Rebuild();
  Box3 b;
  if (!transform()) return b;
  Matrix4x4 model = transform()->localToWorldMatrix();
  for (auto& p : pages_) b.Encapsulate(p.mesh->bounds().Transformed(model));
  return b;
}

// Adds one draw item per page, since an item carries a single main texture. Empty text has no
// pages and adds nothing.
void TextMesh::Collect(RenderCollector& out) {
  Rebuild();
  if (!transform() || pages_.empty()) return;
  Matrix4x4 model = transform()->localToWorldMatrix();
  for (auto& p : pages_) {
    DrawItem item;
    item.mesh = p.mesh;
    item.model = model;
    item.material = DrawMaterial();
    item.mainTexture = p.texture;
    item.object = gameObject();
    item.kind = DrawKind::Text;
    item.layer = gameObject()->layer;
    item.worldPosition = Vector3(model[3]);
    Box3 b = p.mesh->bounds().Transformed(model);
    out.Add(std::move(item), b);
  }
}

}  // namespace platform
