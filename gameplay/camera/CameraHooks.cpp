/*
 * Restores the remote-rider hook to a default that reports no record.
 */
#include "gameplay/camera/CameraHooks.h"

namespace game {

void CameraHooks::Reset() {
  MP_RemoteRiderLook = [](PlayerManager*, RemoteRiderLook&) { return false; };
}

}  // namespace game
