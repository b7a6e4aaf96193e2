#pragma once
// Placing UI over the 3D view.
#include "platform/core/Math.h"

namespace platform {
class Camera;
class RectTransform;
}  // namespace platform

namespace game {

class CameraHelper {
 public:
  // `position` as seen by `cam`, relative to the centre of `canvasRect` in its units:
  // the viewport point scaled by the canvas size, less half that size.
  static platform::Vector2 WorldToCanvasPoint(const platform::Camera* cam, const platform::Vector3& position,
                                              const platform::RectTransform* canvasRect);
};

}  // namespace game
