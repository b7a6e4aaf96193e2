#pragma once
// The bike's calls on the chase camera, kept in one place. Every shake and view change
// the bike asks for belongs to the local bike only: a remote rider's mirror never moves
// this device's camera.
namespace platform {
class Transform;
}

namespace game {

class PlayerManager;

namespace bike_camera {

// CameraHitShake(power, time) for the local bike; nothing for a mirror.
void HitShake(const PlayerManager& bike, float power, float time);
// SetExtraLookTarget(target) (null: back to the remembered one).
void SetExtraLookTarget(const PlayerManager& bike, platform::Transform* target);
// RestExtraLook: both look targets cleared.
void RestExtraLook(const PlayerManager& bike);
// The camera looks at the bike and switches to the top view (deaths).
void DeathView(const PlayerManager& bike);
// Back to the close view (after a swing, after the toll).
void CloseView(const PlayerManager& bike);
// The toll's check-point view and the slide's view (the local bike's).
void CheckPointView(const PlayerManager& bike);
void SlidingView(const PlayerManager& bike);
// The nitro shake and its end. Any bike's nitro shakes this device's camera, a remote
// rider's too.
void NitroShake(const PlayerManager& bike);
void NitroShakeFinish(const PlayerManager& bike);

}  // namespace bike_camera
}  // namespace game
