#pragma once
// One authored clip entry of the sound tables: a clip and its own level, played through the
// audio manager's pool.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace game {

class AudioClipPlayer {
 public:
  platform::AudioClipPtr audioClip;
  float volume = 1.f;
  // The pool source of the last Play or PlayLoop (runtime only).
  platform::Ref<platform::AudioSource> childAS;

  // Stops this entry's previous playing first, so the same entry never overlaps itself;
  // 3D under `parentSound` when given.
  void Play(platform::Transform* parentSound = nullptr);
  // 2D at the plain effects volume (the entry's level is not used); one-shots may overlap.
  void PlayOneShot(platform::Transform* parentSound = nullptr);
  // 2D at clamp(volume) x the effects volume.
  void PlayOneShot(float volume);
  void PlayLoop(platform::Transform* parentSound = nullptr);
  // Ends the last Play or PlayLoop.
  void Stop();

  template <class V>
  void Fields(V& v) {
    v("audioClip", audioClip);
    v("volume", volume);
  }
};

}  // namespace game
