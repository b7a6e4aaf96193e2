#pragma once
// Texture resources by path. "Folder/Name" is <resources>/Folder/Name.png, or, when there is
// no such file, <resources>/Folder/Name.json describing a procedural texture:
//   { "procedural": "checker", "width": 64, "height": 64, "cells": 8,
//     "colorA": [1,1,1], "colorB": [0.2,0.2,0.2], "repeat": true, "filter": "point" }
// Kinds: "checker" (cells a side), "gradient" (colorA at the top to colorB at the bottom),
// "stripes" (cells stripes across), "disc" (colorA fading to clear at the rim: particles
// and blob shadows), "solid" (colorA).
#include <memory>
#include <string>

#include "platform/core/Fields.h"

namespace platform {

class Texture2D;

class TextureAssets {
 public:
  // One texture object for a path while anything holds it; null (logged) when missing.
  static std::shared_ptr<Texture2D> Load(const std::string& path);
  static std::shared_ptr<Texture2D> Procedural(const json& j, const std::string& where);
  // The soft white disc the particle and blob-shadow shaders use without a texture.
  static std::shared_ptr<Texture2D> SoftDisc();
};

}  // namespace platform
