#include "gameplay/camera/CameraHooks.h"

namespace game {

void CameraHooks::Reset() {
  Blur_AddToMask = [](platform::Renderer*) {};
  Blur_UsesMask = [] { return false; };
  MP_RemoteRiderLook = [](PlayerManager*, RemoteRiderLook&) { return false; };
}

}  // namespace game
