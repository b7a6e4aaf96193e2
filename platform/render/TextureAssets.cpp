/*
 * Finds a texture by resource path, reading a PNG or drawing a procedural image from JSON, and
 * shares the result between callers. Load looks in the cache first, then for the PNG, and passes
 * the JSON to Procedural only when no PNG file exists. Procedural itself does not touch the cache,
 * so each direct call makes a new texture.
 */
#include "platform/render/TextureAssets.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {
// Weak pointers let a texture die with its last user; the expired entry stays until a later Load
// of that path replaces it.
std::map<std::string, std::weak_ptr<Texture2D>>& Cache() {
  static std::map<std::string, std::weak_ptr<Texture2D>> c;
  return c;
}
}  // namespace

std::shared_ptr<Texture2D> TextureAssets::Procedural(const json& j, const std::string& where) {
  FieldContext ctx;
  ctx.file = where;
  if (!j.is_object())
    ctx.Fault("", std::string("a procedural texture is a JSON object, not ") + j.type_name() +
                      "; using a white 64x64 texture");
  std::string kind = "solid", filter = "bilinear";
  int width = 64, height = 64, cells = 8;
  Color a = Color::white(), b = Color::black();
  bool repeat = true;
  FieldReader r(j, ctx);
  r("procedural", kind);
  r("width", width, 1, 4096);
  r("height", height, 1, 4096);
  r("cells", cells, 1, 1024);
  r("colorA", a);
  r("colorB", b);
  r("repeat", repeat);
  r("filter", filter);
  auto t = std::make_shared<Texture2D>(width, height, where);
  t->repeat = repeat;
  t->filterLinear = filter != "point";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Sampled at pixel centres. With width 64 and 8 cells, x = 7 gives u * cells = 0.94 (cell 0)
      // and x = 8 gives 1.06 (cell 1).
      float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
      Color c = a;
      if (kind == "checker") {
        int cx = static_cast<int>(u * cells), cy = static_cast<int>(v * cells);
        c = ((cx + cy) % 2 == 0) ? a : b;
      } else if (kind == "stripes") {
        c = (static_cast<int>(u * cells) % 2 == 0) ? a : b;
      } else if (kind == "gradient") {
        c = Color::Lerp(a, b, v);
      } else if (kind == "disc") {
        // Distance from the centre, scaled to reach 1 at the middle of each side; the corners lie
        // beyond that and clamp to clear.
        float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.f;
        float k = std::clamp(1.f - d, 0.f, 1.f);
        // Smoothstep on alpha only: k = 0.5 gives 0.25 * 2 = 0.5, with no hard edge at the rim or
        // the centre.
        c = {a.r, a.g, a.b, a.a * k * k * (3 - 2 * k)};
      } else if (kind != "solid") {
        Log::Error(where + ": unknown procedural texture '" + kind + "'; using a solid colour");
        // Changing the kind here keeps the error from being logged again for every remaining
        // pixel.
        kind = "solid";
      }
      t->SetPixel(x, y, c);
    }
  return t;
}

std::shared_ptr<Texture2D> TextureAssets::Load(const std::string& path) {
  auto& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end())
    if (auto t = it->second.lock()) return t;
  std::string jsonFile = Resources::FilePath(path);
  if (jsonFile.empty()) {
    Log::Error("TextureAssets: '" + path + "' is not a valid resource path");
    return nullptr;
  }
  // Drops the five characters of ".json", so this needs FilePath to return a name with that
  // ending.
  std::string png = jsonFile.substr(0, jsonFile.size() - 5) + ".png";
  std::shared_ptr<Texture2D> t;
  std::error_code ec;
  if (std::filesystem::is_regular_file(png, ec)) {
    std::string err;
    t = LoadPngTexture(png, &err);
    // A PNG that exists but fails to load gives null; the JSON is not tried in its place.
    if (!t) Log::Error("TextureAssets: " + err);
  } else if (const json* j = Resources::LoadJson(path)) {
    t = Procedural(*j, path);
  } else {
    Log::Error("TextureAssets: no texture '" + path + "'");
  }
  // Failures are not cached, so a later call looks at the disk again.
  if (t) cache[path] = t;
  return t;
}

std::shared_ptr<Texture2D> TextureAssets::SoftDisc() {
  static std::shared_ptr<Texture2D> disc =
      Procedural(json{{"procedural", "disc"}, {"width", 64}, {"height", 64}}, "SoftDisc");
  return disc;
}

}  // namespace platform
