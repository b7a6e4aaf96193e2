/*
 * Holds the table of built-in shaders and the global values that materials can fall back on. The
 * table is built once, on first lookup, and does not change afterwards, so pointers into it stay
 * valid. Property names map to small integers; the calls that take a name turn it into an id and
 * go through the id versions, which use one map per kind of value. Nothing here locks, so calls
 * must not overlap between threads.
 */
#include "platform/render/Shader.h"

#include <set>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

using P = ShaderProperty;
using T = ShaderPropertyType;

// "Standard" has to stay first: FindOrDefault falls back on the front of this list. Find takes the
// first match, so names need to be unique.
std::vector<ShaderInfo> MakeShaders() {
  const P color{"_Color", T::Color, {1, 1, 1, 1}};
  const P mainTex{"_MainTex", T::Texture, {}};
  const P emission{"_EmissionColor", T::Color, {0, 0, 0, 1}};
  std::vector<ShaderInfo> v;
  // Takes a copy, so a block can go on changing s and add it again; whatever it does not change
  // carries over.
  auto add = [&](ShaderInfo s) { v.push_back(std::move(s)); };
  {
    ShaderInfo s;
    s.name = "Standard";
    s.lit = true;
    s.properties = {color, mainTex, emission};
    add(s);
  }
  {
    ShaderInfo s;
    s.name = "Unlit/Color";
    s.properties = {color};
    add(s);
    s.name = "Unlit/Texture";
    s.properties = {color, mainTex};
    add(s);
    s.name = "Unlit/Transparent";
    s.blend = BlendMode::Alpha;
    s.zwrite = false;
    s.queue = 3000;
    add(s);
  }
  {
    ShaderInfo s;
    s.name = "Transparent/Diffuse";
    s.lit = true;
    s.blend = BlendMode::Alpha;
    s.zwrite = false;
    s.queue = 3000;
    s.properties = {color, mainTex, emission};
    add(s);
  }
  {
    ShaderInfo s;
    s.name = "Particles/Alpha";
    s.blend = BlendMode::Alpha;
    s.zwrite = false;
    s.cullBack = false;
    s.queue = 3000;
    s.properties = {{"_Color", T::Color, {1, 1, 1, 1}}, mainTex};
    add(s);
    // Still unlit, two-sided, without depth writes and at queue 3000 from the shader above; only
    // blend and fog differ.
    s.name = "Particles/Additive";
    s.blend = BlendMode::Additive;
    s.fog = false;
    add(s);
  }
  {
    ShaderInfo s;
    s.name = "Unlit/Text";
    s.blend = BlendMode::Alpha;
    s.zwrite = false;
    s.cullBack = false;
    s.textMask = true;
    s.queue = 3000;
    s.properties = {color, mainTex};
    add(s);
  }
  {
    ShaderInfo s;
    s.name = "Projector/BlobShadow";
    s.blend = BlendMode::Alpha;
    s.zwrite = false;
    s.projector = true;
    // Between geometry at 2000 and transparent at 3000, so a sort by queue puts shadows on solid
    // things before see-through ones are drawn.
    s.queue = 2500;
    s.properties = {{"_Color", T::Color, {0, 0, 0, 0.6f}}, {"_ShadowTex", T::Texture, {}}};
    add(s);
  }
  {
    ShaderInfo s;
    s.name = "Sky/Dome";
    s.skyDome = true;
    s.fog = false;
    s.bend = false;
    s.zwrite = false;
    s.cullBack = false;
    s.queue = 1000;
    s.properties = {{"_Color", T::Color, {0.35f, 0.55f, 0.9f, 1}},
                    {"_HorizonColor", T::Color, {0.85f, 0.9f, 1, 1}},
                    mainTex,
                    {"_CurveScroll", T::Vector, {0, 0, 0, 0}}};
    add(s);
  }
  {
    ShaderInfo s;
    s.name = "Skybox/Gradient";
    s.skybox = true;
    s.fog = false;
    s.bend = false;
    s.zwrite = false;
    s.queue = 1000;
    s.properties = {{"_SkyColor", T::Color, {0.3f, 0.5f, 0.85f, 1}},
                    {"_HorizonColor", T::Color, {0.85f, 0.9f, 1, 1}},
                    {"_GroundColor", T::Color, {0.35f, 0.33f, 0.3f, 1}}};
    add(s);
  }
  {
    ShaderInfo s;
    s.name = "Hidden/MotionBlur";
    s.imageEffect = true;
    s.fog = false;
    s.bend = false;
    s.properties = {mainTex,
                    {"_BlurTex", T::Texture, {}},
                    {"_MaskTex", T::Texture, {}},
                    {"_CurrentToPreviousViewProjectionMatrix", T::Matrix, {}},
                    {"_ZoomCenterOffset", T::Vector, {}},
                    {"_SpeedFactor", T::Float, {}}};
    add(s);
  }
  return v;
}

const std::vector<ShaderInfo>& Shaders() {
  static const std::vector<ShaderInfo> s = MakeShaders();
  return s;
}

// names and ids are inverses: names[ids[n]] == n. An id's texture sits in one of the two texture
// maps, never both.
struct Globals {
  std::vector<std::string> names;
  std::unordered_map<std::string, int> ids;
  std::unordered_map<int, float> floats;
  std::unordered_map<int, Vector4> vectors;
  std::unordered_map<int, std::shared_ptr<Texture2D>> textures;
  std::unordered_map<int, std::shared_ptr<RenderTexture>> renderTextures;
  std::set<std::string, std::less<>> warned;
};
Globals& G() {
  static Globals g;
  return g;
}

}  // namespace

const ShaderProperty* ShaderInfo::FindProperty(std::string_view prop) const {
  for (const auto& p : properties)
    if (p.name == prop) return &p;
  return nullptr;
}

const ShaderInfo* Shader::Find(std::string_view name) {
  for (const auto& s : Shaders())
    if (s.name == name) return &s;
  return nullptr;
}

const ShaderInfo& Shader::FindOrDefault(std::string_view name) {
  if (const ShaderInfo* s = Find(name)) return *s;
  Globals& g = G();
  // std::less<> lets the set be searched with a string_view directly; a string is made only the
  // first time a name fails.
  if (!g.warned.count(name)) {
    g.warned.emplace(name);
    Log::Error("Shader: unknown shader '" + std::string(name) + "'; drawing with Standard");
  }
  return Shaders().front();
}

std::vector<std::string> Shader::Names() {
  std::vector<std::string> out;
  for (const auto& s : Shaders()) out.push_back(s.name);
  return out;
}

// Ids count up from 0 in order of first use: the first name asked for gets 0, the next new one 1.
// They can differ between runs, so they should not be saved. Asking for an unknown name registers
// it, even when only reading a global.
int Shader::PropertyToID(std::string_view name) {
  Globals& g = G();
  auto it = g.ids.find(std::string(name));
  if (it != g.ids.end()) return it->second;
  int id = static_cast<int>(g.names.size());
  g.names.emplace_back(name);
  g.ids.emplace(std::string(name), id);
  return id;
}

// An id never handed out gives an empty name. The reference holds until a new name is registered,
// since that can move the strings.
const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  Globals& g = G();
  return id >= 0 && id < static_cast<int>(g.names.size()) ? g.names[static_cast<size_t>(id)] : none;
}

void Shader::SetGlobalFloat(int id, float v) {
  G().floats[id] = v;
}
void Shader::SetGlobalVector(int id, const Vector4& v) {
  G().vectors[id] = v;
}
void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture2D> t) {
  // Drops a render texture set under this id, so that the later call wins whichever kind it was.
  G().renderTextures.erase(id);
  G().textures[id] = std::move(t);
}
void Shader::SetGlobalTexture(int id, std::shared_ptr<RenderTexture> t) {
  G().textures.erase(id);
  G().renderTextures[id] = std::move(t);
}
void Shader::SetGlobalFloat(std::string_view name, float v) {
  SetGlobalFloat(PropertyToID(name), v);
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& v) {
  SetGlobalVector(PropertyToID(name), v);
}
void Shader::SetGlobalColor(std::string_view name, const Color& c) {
  // Colours live among the vectors, so GetGlobalVector reads them and a vector set under the same
  // name replaces them.
  SetGlobalVector(PropertyToID(name), c.ToVec4());
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
  SetGlobalTexture(PropertyToID(name), std::move(t));
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<RenderTexture> t) {
  SetGlobalTexture(PropertyToID(name), std::move(t));
}

// out is left alone when the value was never set, so callers can put their default in it first.
bool Shader::GetGlobalFloat(int id, float& out) {
  auto& m = G().floats;
  auto it = m.find(id);
  if (it == m.end()) return false;
  out = it->second;
  return true;
}
bool Shader::GetGlobalVector(int id, Vector4& out) {
  auto& m = G().vectors;
  auto it = m.find(id);
  if (it == m.end()) return false;
  out = it->second;
  return true;
}
std::shared_ptr<Texture2D> Shader::GetGlobalTexture(int id) {
  auto& m = G().textures;
  auto it = m.find(id);
  return it == m.end() ? nullptr : it->second;
}
std::shared_ptr<RenderTexture> Shader::GetGlobalRenderTexture(int id) {
  auto& m = G().renderTextures;
  auto it = m.find(id);
  return it == m.end() ? nullptr : it->second;
}
float Shader::GetGlobalFloat(std::string_view name) {
  float v = 0;
  GetGlobalFloat(PropertyToID(name), v);
  return v;
}

void Shader::ClearGlobals() {
  Globals& g = G();
  // Names and ids stay, because callers may hold ids they looked up earlier; the record of warned
  // shader names stays too.
  g.floats.clear();
  g.vectors.clear();
  g.textures.clear();
  g.renderTextures.clear();
}

}  // namespace platform
