/*
 * Finds names in JSON content that lead to no file. CheckAll gathers the template paths of a
 * folder and passes each to CheckTemplate, which loads the JSON and lets Walk descend through it.
 * For each field, KindOf decides from the key alone what sort of file is named, and Found looks it
 * up in the way that suits that sort. Failures become text lines; nothing is logged or changed
 * here.
 */
#include "foundation/data/ContentFileCheck.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Resources.h"
#include "platform/render/Font.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using platform::json;

enum class Kind { None, Template, Animator, Material, Texture, Clip, Font };

// The fields that name a file, by the kind of file they name.
Kind KindOf(std::string_view key) {
  // Keys are compared with case, and suffixes cover whole families: "bodyMaterial" is a material
  // and "noiseTexture" a texture. A new field that names a file goes unchecked until its key is
  // matched here.
  if (key == "$res") return Kind::Template;
  if (key == "runtimeAnimatorController" || key == "vehicleAnimator" || key == "characterAnimator")
    return Kind::Animator;
  if (key == "material" || key == "SkyboxShader" || key.ends_with("Material")) return Kind::Material;
  if (key == "texture" || key == "icon" || key == "Icon" || key == "sprite" || key == "_MainTex" ||
      key.ends_with("Texture"))
    return Kind::Texture;
  if (key == "clip" || key == "audioClip" || key.ends_with("AudioClip")) return Kind::Clip;
  if (key == "font") return Kind::Font;
  return Kind::None;
}

const char* Name(Kind k) {
  switch (k) {
    case Kind::Template:
      return "template";
    case Kind::Animator:
      return "animator controller";
    case Kind::Material:
      return "material";
    case Kind::Texture:
      return "texture";
    case Kind::Clip:
      return "sound clip";
    case Kind::Font:
      return "font";
    case Kind::None:
      break;
  }
  return "file";
}

bool Found(Kind k, const std::string& name) {
  switch (k) {
    case Kind::Template:
    case Kind::Material:
      return platform::Resources::Exists(name);
    case Kind::Animator:
      return platform::Resources::Exists(platform::AnimatorController::ResourcePath(name));
    case Kind::Texture: {
      // A picture beside the name, or a procedural texture described by it.
      const std::string file = platform::Resources::FilePath(name);
      // The last five characters, the length of ".json", are swapped for ".png", so "a/b.json" is
      // looked up as "a/b.png". An empty path is ruled out first, and the error code keeps the
      // file test from throwing.
      std::error_code ec;
      return !file.empty() && (fs::is_regular_file(file.substr(0, file.size() - 5) + ".png", ec) ||
                               platform::Resources::Exists(name));
    }
    case Kind::Clip:
      return platform::AudioClips::Exists(name);
    case Kind::Font:
      return platform::Font::Exists(name);
    case Kind::None:
      break;
  }
  return true;
}

// `at` grows into the readable position of a field, such as "parts[2].icon", and is empty at the
// root. Numbers, booleans and bare strings end the descent.
void Walk(const json& node, const std::string& path, const std::string& at, std::vector<std::string>& out) {
  if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i) Walk(node[i], path, at + "[" + std::to_string(i) + "]", out);
    return;
  }
  if (!node.is_object()) return;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string here = at.empty() ? it.key() : at + "." + it.key();
    Kind kind = KindOf(it.key());
    // An animator state's clip is one of its own animations, not a sound.
    if (kind == Kind::Clip && at.find("states[") != std::string::npos) kind = Kind::None;
    // A matching key whose value is an object or array is not a name, so the walk goes on into it.
    if (kind != Kind::None && it->is_string()) {
      const std::string name = it->get<std::string>();
      if (!name.empty() && !Found(kind, name))
        out.push_back("\"" + path + "\" " + here + ": the " + Name(kind) + " \"" + name +
                      "\" does not exist");
      continue;
    }
    Walk(*it, path, here, out);
  }
}

}  // namespace

std::vector<std::string> ContentFileCheck::CheckTemplate(const std::string& path) {
  std::vector<std::string> out;
  // A path that doesn't load also gives an empty list, so its presence has to be tested
  // separately.
  if (const json* root = platform::Resources::LoadJson(path)) Walk(*root, path, "", out);
  return out;
}

std::vector<std::string> ContentFileCheck::CheckAll(const std::string& folder) {
  std::vector<std::string> out;
  const fs::path root = folder;
  std::vector<std::string> paths;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // Paths become resource names relative to the folder, without extension and with forward
    // slashes: "Characters/Boy.json" turns into "Characters/Boy". The audio test below relies on
    // that form.
    const std::string rel = fs::relative(it->path(), root, ec).replace_extension().generic_string();
    // Sound tables and the mixer are read by their own loaders, which check them.
    if (rel.rfind("audio/", 0) == 0) continue;
    paths.push_back(rel);
  }
  // Directory order is unspecified; sorting gives the same report on each run.
  std::sort(paths.begin(), paths.end());
  for (const std::string& p : paths)
    for (std::string& line : CheckTemplate(p)) out.push_back(std::move(line));
  return out;
}

}  // namespace game
