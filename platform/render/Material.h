#pragma once
// Materials: a shader by name with named properties (colours, floats, vectors, matrices,
// textures with offset and scale) and keywords.
//
// Sharing follows the original engine: a renderer's `sharedMaterial` may be shared by many
// renderers (a material resource is one object for every user while any holds it), and its
// `material()` makes a private copy on first access, so changing it touches that renderer
// only.
//
// Material JSON (a resource file, or inline in a renderer's "material" field):
//   { "name": "Road", "shader": "Standard", "color": [0.3, 0.3, 0.3],
//     "colors": { "_EmissionColor": [0, 0, 0] }, "floats": { "_Glossiness": 0.2 },
//     "vectors": { "_CurveScroll": [0, 0, 0, 0] },
//     "textures": { "_MainTex": "render/Textures/Checker" },
//     "mainTextureScale": [1, 20], "mainTextureOffset": [0, 0],
//     "keywords": ["EIGHT"], "renderQueue": 3000 }
// Textures are resource paths of a PNG file or a procedural texture (see TextureAssets.h).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/render/Shader.h"

namespace platform {

class Texture2D;
class RenderTexture;

struct MaterialTexture {
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<RenderTexture> renderTexture;
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
  bool empty() const { return !texture && !renderTexture; }
};

class Material : public std::enable_shared_from_this<Material> {
 public:
  explicit Material(std::string_view shaderName = "Standard");
  // A copy with every property and keyword; named "<name> (Instance)".
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  std::string name;

  uint64_t id() const { return id_; }
  const std::string& shaderName() const { return shaderName_; }
  const ShaderInfo& shader() const { return *shader_; }
  void set_shader(std::string_view shaderName);  // unknown names are logged; Standard draws
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->queue; }
  void set_renderQueue(int q) { renderQueue_ = q; }

  // True when the shader declares the property or it was set on this material.
  bool HasProperty(std::string_view prop) const;
  bool HasProperty(int id) const;

  Color color() const;
  void set_color(const Color& c) { SetColor(kColor(), c); }
  void SetColor(std::string_view prop, const Color& c) { SetColor(Shader::PropertyToID(prop), c); }
  void SetColor(int id, const Color& c);
  Color GetColor(std::string_view prop) const { return GetColor(Shader::PropertyToID(prop)); }
  Color GetColor(int id) const;
  void SetFloat(std::string_view prop, float v) { SetFloat(Shader::PropertyToID(prop), v); }
  void SetFloat(int id, float v);
  float GetFloat(std::string_view prop) const { return GetFloat(Shader::PropertyToID(prop)); }
  float GetFloat(int id) const;
  void SetInt(std::string_view prop, int v) { SetFloat(prop, static_cast<float>(v)); }
  int GetInt(std::string_view prop) const { return static_cast<int>(GetFloat(prop)); }
  void SetVector(std::string_view prop, const Vector4& v) { SetVector(Shader::PropertyToID(prop), v); }
  void SetVector(int id, const Vector4& v);
  Vector4 GetVector(std::string_view prop) const { return GetVector(Shader::PropertyToID(prop)); }
  Vector4 GetVector(int id) const;
  void SetMatrix(std::string_view prop, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(prop), m); }
  void SetMatrix(int id, const Matrix4x4& m);
  Matrix4x4 GetMatrix(std::string_view prop) const { return GetMatrix(Shader::PropertyToID(prop)); }
  Matrix4x4 GetMatrix(int id) const;

  void SetTexture(std::string_view prop, std::shared_ptr<Texture2D> t) {
    SetTexture(Shader::PropertyToID(prop), std::move(t));
  }
  void SetTexture(std::string_view prop, std::shared_ptr<RenderTexture> t) {
    SetTexture(Shader::PropertyToID(prop), std::move(t));
  }
  void SetTexture(int id, std::shared_ptr<Texture2D> t);
  void SetTexture(int id, std::shared_ptr<RenderTexture> t);
  std::shared_ptr<Texture2D> GetTexture(std::string_view prop) const {
    return GetTexture(Shader::PropertyToID(prop));
  }
  std::shared_ptr<Texture2D> GetTexture(int id) const;
  std::shared_ptr<RenderTexture> GetRenderTexture(std::string_view prop) const {
    return GetRenderTexture(Shader::PropertyToID(prop));
  }
  std::shared_ptr<RenderTexture> GetRenderTexture(int id) const;
  // The texture slot with offset and scale (empty when unset; the globals are not consulted).
  MaterialTexture GetTextureSlot(int id) const;
  void SetTextureOffset(std::string_view prop, const Vector2& o);
  void SetTextureScale(std::string_view prop, const Vector2& s);
  Vector2 GetTextureOffset(std::string_view prop) const;
  Vector2 GetTextureScale(std::string_view prop) const;

  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(kMainTex()); }
  void set_mainTexture(std::shared_ptr<Texture2D> t) { SetTexture(kMainTex(), std::move(t)); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void set_mainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void set_mainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }

  void EnableKeyword(std::string_view k) { keywords_.emplace(k); }
  void DisableKeyword(std::string_view k);
  bool IsKeywordEnabled(std::string_view k) const { return keywords_.count(k) > 0; }
  std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

  // Copies every property and keyword of `other` (the shader too).
  void CopyPropertiesFromMaterial(const Material& other);

  // Property lookup for backends: the material's value, else the global value, else the
  // shader's default. False when none exists.
  bool ResolveVector(int id, Vector4& out) const;
  bool ResolveFloat(int id, float& out) const;
  const std::map<int, MaterialTexture>& textures() const { return textures_; }

  // --- loading ---
  // A material from JSON (see the header comment). Bad fields are logged with `where`.
  static std::shared_ptr<Material> FromJson(const json& j, const std::string& where);
  // The material resource at `path`, one object while anything holds it. Null (logged)
  // when missing.
  static std::shared_ptr<Material> Load(const std::string& path);
  // The resource path this material was loaded from (empty for made or copied ones).
  const std::string& resourcePath() const { return resourcePath_; }

  // For cloning objects: a reference that reads back as this same material while it lives
  // ({"$material": id}), or its resource path.
  json ToReference();
  // Reads a "material" field: a resource path, an inline material, or a reference.
  static std::shared_ptr<Material> FromReference(const json& j, const std::string& where);

  static int kColor();
  static int kMainTex();

 private:
  uint64_t id_;
  std::string shaderName_;
  const ShaderInfo* shader_;
  int renderQueue_ = -1;
  std::map<int, Vector4> vectors_;  // colours and vectors
  // This material's own "_Color" in vectors_ once looked up (map entries stay put until the
  // map is replaced); without one, color() looks it up each time.
  mutable const Vector4* ownColor_ = nullptr;
  std::map<int, float> floats_;
  std::map<int, Matrix4x4> matrices_;
  std::map<int, MaterialTexture> textures_;
  std::set<std::string, std::less<>> keywords_;
  std::string resourcePath_;
};

}  // namespace platform
