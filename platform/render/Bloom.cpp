/*
 * Registers the bloom component and rounds float colours to 8-bit channels, clamping first: 0.5
 * becomes 128, 2.0 becomes 255.
 */
#include "platform/render/Bloom.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::BloomEffect, "BloomEffect");

Color32 Color32::FromColor(const Color& c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace platform
