#include "foundation/utility/CameraHelper.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {

platform::Vector2 CameraHelper::WorldToCanvasPoint(const platform::Camera* cam,
                                                   const platform::Vector3& position,
                                                   const platform::RectTransform* canvasRect) {
  if (!cam || !canvasRect) {
    platform::Log::Error("CameraHelper.WorldToCanvasPoint: the camera or the canvas is missing");
    return platform::Vector2(0.f, 0.f);
  }
  const platform::Vector3 v = cam->WorldToViewportPoint(position);
  const platform::Rect r = canvasRect->rect();
  const float w = r.width;
  const float h = r.height;
  return platform::Vector2(v.x * w - w / 2.f, v.y * h - h / 2.f);
}

}  // namespace game
