#pragma once
// Layer names and the layer collision matrix, authored in resources/physics/layers.json:
//
//   { "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", ...],
//     "ignoreCollisions": [["Road", "Road"], ...] }
//
// "layers" lists up to 32 names by layer index ("" leaves a layer unnamed); every pair of
// layers collides unless "ignoreCollisions" lists it. The file is read at first use from
// the running engine's resources folder (the game's own resources when that folder has
// none). A bad file logs an error and the built-in layers (0 Default, 1 TransparentFX,
// 2 Ignore Raycast, 4 Water, 5 UI, all colliding) stand in for what could not be read.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

constexpr int kLayerCount = 32;

class LayerMask {
 public:
  int value = 0;

  LayerMask() = default;
  LayerMask(int v) : value(v) {}
  operator int() const { return value; }

  // Index of a named layer, -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Name of a layer, "" when unnamed or out of range.
  static std::string LayerToName(int layer);
  // Mask with the bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

// The loaded layer table (named singleton). The collision matrix here is the authored one;
// a running PhysicsWorld keeps its own copy that Physics::IgnoreLayerCollision changes.
class PhysicsLayers {
 public:
  struct Table {
    std::array<std::string, kLayerCount> names;
    // Bit j of collide[i] is set when layers i and j collide.
    std::array<uint32_t, kLayerCount> collide;
  };
  // The table for the current engine's resources (loaded once per resources folder).
  static const Table& Get();
  // Parses a layers document; errors are logged with `source` and the built-in values are
  // kept for the parts that could not be read.
  static Table Parse(std::string_view text, const std::string& source);
  static Table Builtin();
};

}  // namespace platform
