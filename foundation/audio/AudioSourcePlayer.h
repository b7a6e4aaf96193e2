#pragma once
// Scene-side sound helpers held by scene components: a scene sound source kept in step with
// the effects volume, and a pick from the default UI sounds by index.
#include <memory>
#include <optional>

#include "foundation/audio/AudioClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

namespace game {

class AudioSourcePlayer {
 public:
  platform::Ref<platform::AudioSource> audioSource;
  float volume = 1.f;
  bool init = false;

  AudioSourcePlayer();
  // A copy is a separate player: it registers by itself when first used.
  AudioSourcePlayer(const AudioSourcePlayer& other);
  AudioSourcePlayer& operator=(const AudioSourcePlayer& other);
  virtual ~AudioSourcePlayer();

  // Once: registers with the audio manager for volume sync; a volume of 0 takes the
  // source's current volume.
  virtual void Init();
  // Leaves the manager's list.
  virtual void Close();

  platform::AudioClipPtr Clip() const;
  void set_Clip(platform::AudioClipPtr clip);
  void SyncVolume();
  void Play();
  // A temporary 3D sound at the world origin of `clip` (the source's own clip when none)
  // at (customVolume, else volume) x the effects volume.
  void PlayOneShot(platform::AudioClipPtr clip = nullptr, std::optional<float> customVolume = std::nullopt);
  void Stop();

  // What the manager's list holds: reads as null once the player is gone.
  using Handle = std::weak_ptr<AudioSourcePlayer*>;
  Handle handle() const { return self_; }

  template <class V>
  void Fields(V& v) {
    v("audioSource", audioSource);
    v("volume", volume);
  }

 private:
  std::shared_ptr<AudioSourcePlayer*> self_;
};

class DefaultUIAudioSelector {
 public:
  int index = 0;  // into the manager's SFX.defaultAudios

  // The entry at `index`, or null when there is none.
  AudioClipPlayer* Get() const;
  void Play();
  void PlayLoop();
  void PlayOneShot();
  void StopLoop();

  template <class V>
  void Fields(V& v) {
    v("index", index);
  }
};

}  // namespace game
