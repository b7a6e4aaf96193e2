#pragma once
// The built-in shaders by name, shader property ids and global shader values.
//
// Shaders (name: what it draws):
//   "Standard"            lit by the sun light, ambient and point lights; fog; world bend
//   "Unlit/Color"         flat colour; fog; bend
//   "Unlit/Texture"       texture x colour; fog; bend
//   "Unlit/Transparent"   texture x colour, alpha-blended, no depth writes; fog; bend
//   "Transparent/Diffuse" lit and alpha-blended
//   "Particles/Alpha"     vertex colour x texture x colour, alpha-blended, two-sided; bend
//   "Particles/Additive"  the same, added to what is behind
//   "Unlit/Text"          3D text: colour with the glyph atlas's alpha as coverage
//   "Projector/BlobShadow" darkens what is under it by colour alpha (soft disc, or "_ShadowTex")
//   "Sky/Dome"            unlit sky object: vertical gradient of "_Color" (top) and
//                         "_HorizonColor", texture scrolled by the world-bend scroll vector
//                         "_CurveScroll"; no fog, no bend, drawn behind everything
//   "Skybox/Gradient"     RenderSettings' skybox: "_SkyColor", "_HorizonColor", "_GroundColor"
//   "Hidden/MotionBlur"   image effect: smears along the camera's motion (see ImageEffects)
//
// Properties every shader knows: "_Color" (main colour), "_MainTex" with its offset/scale.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Texture2D;
class RenderTexture;

enum class BlendMode { Opaque, Alpha, Additive, Multiply };

enum class ShaderPropertyType { Color, Float, Vector, Texture, Matrix };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type;
  Vector4 defaultValue{0, 0, 0, 0};  // colours and vectors; floats in x
};

// What a backend needs to know to draw with a shader.
struct ShaderInfo {
  std::string name;
  BlendMode blend = BlendMode::Opaque;
  bool lit = false;
  bool fog = true;
  bool bend = true;
  bool zwrite = true;
  bool cullBack = true;
  bool vertexColor = true;  // multiply by the mesh's vertex colours
  bool textMask = false;    // texture alpha is coverage, texture colour ignored
  bool skyDome = false;     // sky gradient with the scroll vector
  bool skybox = false;      // full-screen sky of RenderSettings
  bool projector = false;
  bool imageEffect = false;
  int queue = 2000;  // 1000 background, 2000 geometry, 3000 transparent
  std::vector<ShaderProperty> properties;
  const ShaderProperty* FindProperty(std::string_view prop) const;
};

class Shader {
 public:
  static const ShaderInfo* Find(std::string_view name);
  // Unknown names are logged once each and draw as "Standard".
  static const ShaderInfo& FindOrDefault(std::string_view name);
  static std::vector<std::string> Names();

  // Property names as small integers, like the original engine's ids.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);

  // Global values: a material that does not set a property reads the global one.
  static void SetGlobalFloat(std::string_view name, float v);
  static void SetGlobalVector(std::string_view name, const Vector4& v);
  static void SetGlobalColor(std::string_view name, const Color& c);
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture2D> t);
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<RenderTexture> t);
  static void SetGlobalFloat(int id, float v);
  static void SetGlobalVector(int id, const Vector4& v);
  static void SetGlobalTexture(int id, std::shared_ptr<Texture2D> t);
  static void SetGlobalTexture(int id, std::shared_ptr<RenderTexture> t);
  static bool GetGlobalFloat(int id, float& out);
  static bool GetGlobalVector(int id, Vector4& out);
  static std::shared_ptr<Texture2D> GetGlobalTexture(int id);
  static std::shared_ptr<RenderTexture> GetGlobalRenderTexture(int id);
  static float GetGlobalFloat(std::string_view name);
  static void ClearGlobals();
};

}  // namespace platform
