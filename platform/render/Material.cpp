/*
 * Stores property values in maps keyed by Shader's property ids and resolves what a material lacks
 * elsewhere. Vectors and floats fall back to the global value and then the shader's default,
 * textures only to the global, matrices to neither. FromReference is the widest way in: it sends a
 * path to Load, a clone reference to the live table and an inline object to FromJson, which Load
 * also uses. Both tables hold weak pointers, so neither keeps a material alive. Only the id
 * counter is atomic, so calls that use the tables must not overlap between threads.
 */
#include "platform/render/Material.h"

#include <atomic>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureAssets.h"

namespace platform {
namespace {
// Each construction, copies included, takes the next id, so a stale reference can't pick up a
// newer material.
std::atomic<uint64_t> g_nextMaterialId{1};

// An expired entry stays until the next Load of the same path replaces it.
std::map<std::string, std::weak_ptr<Material>>& ResourceCache() {
  static std::map<std::string, std::weak_ptr<Material>> c;
  return c;
}
// Materials handed out as references while cloning objects, so the copy shares them.
std::unordered_map<uint64_t, std::weak_ptr<Material>>& LiveRefs() {
  static std::unordered_map<uint64_t, std::weak_ptr<Material>> m;
  return m;
}
}  // namespace

int Material::kColor() {
  static const int id = Shader::PropertyToID("_Color");
  return id;
}
int Material::kMainTex() {
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}

Material::Material(std::string_view shaderName) : id_(g_nextMaterialId++) {
  set_shader(shaderName);
}

// Leaves out two members on purpose. Without resourcePath_, ToReference names the copy by id
// instead of by the resource, which would lose its changes. ownColor_ starts null because the
// other's pointer leads into the other's map. Copying a copy adds the suffix again.
Material::Material(const Material& other)
    : std::enable_shared_from_this<Material>(),
      name(other.name + " (Instance)"),
      id_(g_nextMaterialId++),
      shaderName_(other.shaderName_),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      vectors_(other.vectors_),
      floats_(other.floats_),
      matrices_(other.matrices_),
      textures_(other.textures_),
      keywords_(other.keywords_) {}

void Material::set_shader(std::string_view shaderName) {
  shaderName_ = std::string(shaderName);
  // shader_ is never null, so the other methods use it unchecked. shaderName_ keeps the requested
  // name even if the default shader was returned.
  shader_ = &Shader::FindOrDefault(shaderName);
}

bool Material::HasProperty(std::string_view prop) const {
  if (shader_->FindProperty(prop)) return true;
  return HasProperty(Shader::PropertyToID(prop));
}

// Global values don't count, so this can be false for a property that GetColor still resolves. A
// texture entry counts even if it only holds an offset or scale.
bool Material::HasProperty(int id) const {
  if (vectors_.count(id) || floats_.count(id) || matrices_.count(id) || textures_.count(id)) return true;
  return shader_->FindProperty(Shader::PropertyName(id)) != nullptr;
}

void Material::SetColor(int id, const Color& c) {
  // Writing to an existing entry leaves it in place, so a pointer in ownColor_ stays valid and
  // sees the new colour.
  vectors_[id] = c.ToVec4();
}

Color Material::color() const {
  if (!ownColor_) {
    auto it = vectors_.find(kColor());
    // The fallback isn't remembered: a global may change, and a later SetColor adds an entry that
    // the next call must find.
    if (it == vectors_.end()) return GetColor(kColor());
    ownColor_ = &it->second;
  }
  return {ownColor_->x, ownColor_->y, ownColor_->z, ownColor_->w};
}

Color Material::GetColor(int id) const {
  Vector4 v;
  if (!ResolveVector(id, v)) return Color::clear();
  return {v.x, v.y, v.z, v.w};
}

void Material::SetFloat(int id, float v) {
  floats_[id] = v;
}

float Material::GetFloat(int id) const {
  float v = 0;
  ResolveFloat(id, v);
  return v;
}

void Material::SetVector(int id, const Vector4& v) {
  vectors_[id] = v;
}

Vector4 Material::GetVector(int id) const {
  Vector4 v(0, 0, 0, 0);
  ResolveVector(id, v);
  return v;
}

void Material::SetMatrix(int id, const Matrix4x4& m) {
  matrices_[id] = m;
}

Matrix4x4 Material::GetMatrix(int id) const {
  auto it = matrices_.find(id);
  return it == matrices_.end() ? Matrix4x4(1.f) : it->second;
}

void Material::SetTexture(int id, std::shared_ptr<Texture2D> t) {
  auto& slot = textures_[id];
  // A slot holds one kind of texture at a time; offset and scale survive the change. Setting null
  // empties the slot, and lookups then go to the global texture.
  slot.renderTexture.reset();
  slot.texture = std::move(t);
}

void Material::SetTexture(int id, std::shared_ptr<RenderTexture> t) {
  auto& slot = textures_[id];
  slot.texture.reset();
  slot.renderTexture = std::move(t);
}

std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
  auto it = textures_.find(id);
  // A slot with a render texture isn't empty, so this returns null for it instead of the global
  // texture.
  if (it != textures_.end() && !it->second.empty()) return it->second.texture;
  return Shader::GetGlobalTexture(id);
}

std::shared_ptr<RenderTexture> Material::GetRenderTexture(int id) const {
  auto it = textures_.find(id);
  if (it != textures_.end() && !it->second.empty()) return it->second.renderTexture;
  return Shader::GetGlobalRenderTexture(id);
}

MaterialTexture Material::GetTextureSlot(int id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? MaterialTexture{} : it->second;
}

void Material::SetTextureOffset(std::string_view prop, const Vector2& o) {
  // Creates the slot if there is none; with no texture in it, GetTexture still falls back to the
  // global.
  textures_[Shader::PropertyToID(prop)].offset = o;
}
void Material::SetTextureScale(std::string_view prop, const Vector2& s) {
  textures_[Shader::PropertyToID(prop)].scale = s;
}
Vector2 Material::GetTextureOffset(std::string_view prop) const {
  return GetTextureSlot(Shader::PropertyToID(prop)).offset;
}
Vector2 Material::GetTextureScale(std::string_view prop) const {
  return GetTextureSlot(Shader::PropertyToID(prop)).scale;
}

void Material::DisableKeyword(std::string_view k) {
  auto it = keywords_.find(k);
  // Erases by iterator because the set's transparent lookup accepts a string_view, while erasing
  // by key would need a std::string before C++23.
  if (it != keywords_.end()) keywords_.erase(it);
}

// The name, id and resource path stay, so this material keeps its identity in the cache and in
// references.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  shaderName_ = other.shaderName_;
  shader_ = other.shader_;
  renderQueue_ = other.renderQueue_;
  vectors_ = other.vectors_;
  // Assigning the map may free or reuse the entry this pointed to, so color() has to look it up
  // again.
  ownColor_ = nullptr;
  floats_ = other.floats_;
  matrices_ = other.matrices_;
  textures_ = other.textures_;
  keywords_ = other.keywords_;
}

bool Material::ResolveVector(int id, Vector4& out) const {
  auto it = vectors_.find(id);
  if (it != vectors_.end()) {
    out = it->second;
    return true;
  }
  if (Shader::GetGlobalVector(id, out)) return true;
  if (const ShaderProperty* p = shader_->FindProperty(Shader::PropertyName(id))) {
    out = p->defaultValue;
    return true;
  }
  return false;
}

bool Material::ResolveFloat(int id, float& out) const {
  auto it = floats_.find(id);
  if (it != floats_.end()) {
    out = it->second;
    return true;
  }
  if (Shader::GetGlobalFloat(id, out)) return true;
  if (const ShaderProperty* p = shader_->FindProperty(Shader::PropertyName(id))) {
    // Shader defaults are stored as vectors; a float property uses the x part.
    out = p->defaultValue.x;
    return true;
  }
  return false;
}

std::shared_ptr<Material> Material::FromJson(const json& j, const std::string& where) {
  FieldContext ctx;
  ctx.file = where;
  if (!j.is_object())
    ctx.Fault("", std::string("a material is a JSON object, not ") + j.type_name() +
                      "; using the default material");
  std::string shader = "Standard";
  FieldReader r(j, ctx);
  r("shader", shader);
  // The shader is read first because the constructor needs it. Later fields overwrite earlier
  // ones, so "_Color" under "colors" wins over "color".
  auto m = std::make_shared<Material>(shader);
  r("name", m->name);
  if (j.contains("color")) {
    Color c;
    // A rise in the error count marks a failed read; the value is then dropped and the property
    // keeps its usual fallback.
    int before = ctx.errors;
    fields::Read(j["color"], c, ctx, "color");
    if (ctx.errors == before) m->set_color(c);
  }
  auto eachOf = [&](const char* key, auto fn) {
    if (!j.contains(key)) return;
    if (!j[key].is_object()) {
      ctx.Error(key, "expected an object of property values");
      return;
    }
    for (auto& [k, v] : j[key].items()) fn(k, v);
  };
  eachOf("colors", [&](const std::string& k, const json& v) {
    Color c;
    int before = ctx.errors;
    fields::Read(v, c, ctx, std::string("colors.") + k);
    if (ctx.errors == before) m->SetColor(k, c);
  });
  eachOf("floats", [&](const std::string& k, const json& v) {
    double d;
    if (fields::ReadNumber(v, d, false, ctx, std::string("floats.") + k))
      m->SetFloat(k, static_cast<float>(d));
  });
  eachOf("vectors", [&](const std::string& k, const json& v) {
    Vector4 vec(0, 0, 0, 0);
    int before = ctx.errors;
    fields::Read(v, vec, ctx, std::string("vectors.") + k);
    if (ctx.errors == before) m->SetVector(k, vec);
  });
  eachOf("textures", [&](const std::string& k, const json& v) {
    std::shared_ptr<Texture2D> t;
    if (v.is_string()) {
      t = TextureAssets::Load(v.get<std::string>());
    } else if (v.is_object()) {
      t = TextureAssets::Procedural(v, where + " textures." + k);
    } else {
      ctx.Error(std::string("textures.") + k, "expected a texture path or a procedural texture");
    }
    // A texture that failed to load leaves the slot unset instead of storing a null.
    if (t) m->SetTexture(k, t);
  });
  if (j.contains("mainTextureScale")) {
    Vector2 s(1, 1);
    int before = ctx.errors;
    fields::Read(j["mainTextureScale"], s, ctx, "mainTextureScale");
    if (ctx.errors == before) m->set_mainTextureScale(s);
  }
  if (j.contains("mainTextureOffset")) {
    Vector2 o(0, 0);
    int before = ctx.errors;
    fields::Read(j["mainTextureOffset"], o, ctx, "mainTextureOffset");
    if (ctx.errors == before) m->set_mainTextureOffset(o);
  }
  std::vector<std::string> keywords;
  r("keywords", keywords);
  for (auto& k : keywords) m->EnableKeyword(k);
  int queue = -1;
  r("renderQueue", queue);
  // A missing or negative value keeps renderQueue_ at -1, which makes renderQueue() return the
  // shader's own queue.
  if (queue >= 0) m->set_renderQueue(queue);
  return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
  auto& cache = ResourceCache();
  auto it = cache.find(path);
  if (it != cache.end())
    if (auto m = it->second.lock()) return m;
  const json* j = Resources::LoadJson(path);
  if (!j) return nullptr;  // logged by Resources
  auto m = FromJson(*j, path);
  // "render/Materials/Road" gives "Road". Without a slash, npos + 1 wraps to 0 and the whole path
  // becomes the name.
  if (m->name.empty()) m->name = path.substr(path.find_last_of('/') + 1);
  m->resourcePath_ = path;
  // Stored only after a successful load, so a missing resource is looked for again on the next
  // call.
  cache[path] = m;
  return m;
}

json Material::ToReference() {
  if (!resourcePath_.empty()) return resourcePath_;
  auto& live = LiveRefs();
  // Drops dead entries on each call, so repeated cloning doesn't make the table grow without end.
  std::erase_if(live, [](auto& e) { return e.second.expired(); });
  // The material must be owned by a shared_ptr; otherwise this pointer is empty and FromReference
  // can't find it.
  live[id_] = weak_from_this();
  return json{{"$material", id_}};
}

std::shared_ptr<Material> Material::FromReference(const json& j, const std::string& where) {
  if (j.is_null()) return nullptr;
  if (j.is_string()) {
    auto m = Load(j.get<std::string>());
    if (!m) Log::Error(where + ": material '" + j.get<std::string>() + "' not found");
    return m;
  }
  // Must come before the inline case: a reference is an object too, and FromJson would build a new
  // material from it.
  if (j.is_object() && j.contains("$material")) {
    auto& live = LiveRefs();
    // The type is checked before get, so a malformed id ends in the logged error below instead of
    // an exception or a wrong conversion.
    auto it = j["$material"].is_number_unsigned() ? live.find(j["$material"].get<uint64_t>()) : live.end();
    if (it != live.end())
      if (auto m = it->second.lock()) return m;
    Log::Error(where + ": the material this copy referred to no longer exists");
    return nullptr;
  }
  if (j.is_object()) return FromJson(j, where);
  Log::Error(where + ": expected a material path or a material object");
  return nullptr;
}

}  // namespace platform
