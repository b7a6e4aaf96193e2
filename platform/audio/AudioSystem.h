#pragma once
// The audio system: keeps the play positions of every active source on the clock and hands
// the backend what to mix.
//
// Time: audio plays in real time by default, as sound does on a device: a clip of length L
// at pitch p stops being played after L / p seconds of unscaled time, whatever the time
// scale. With AudioTimeMode::Scaled it follows the scaled clock instead (and a time scale
// of 0 holds every sound). `AudioListener::pause` holds every source that does not ignore
// the listener's pause. Mixer snapshot transitions always run in unscaled time.
//
// Positions advance at the start of each frame by that frame's delta, so a sound started
// at time t has finished in the first frame whose time is at least t + L / p.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace platform {

class AudioSource;
class AudioListener;

enum class AudioTimeMode { Unscaled, Scaled };

class AudioSystem : public EngineSystem {
 public:
  // Null backend.
  AudioSystem();
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  // SDL when `tryDevice` and a device opens, the null backend otherwise; logs which.
  static std::unique_ptr<AudioSystem> Create(bool tryDevice);
  // Create and add to `engine`; returns the system.
  static AudioSystem* Install(Engine& engine, bool tryDevice);
  // The current engine's audio system, or null.
  static AudioSystem* Current();

  void FrameStart() override;
  void FrameEnd() override;

  AudioBackend& backend() { return *backend_; }
  const char* backendName() const { return backend_->name(); }
  AudioTimeMode timeMode() const { return timeMode_; }
  void set_timeMode(AudioTimeMode m) { timeMode_ = m; }

  // The voices that would be mixed now: gains after volume, mute, mixer groups, the
  // listener's volume and 2D/3D attenuation; paused sources, and sounds held still
  // (pitch 0, or a time scale of 0 in scaled mode), are left out.
  MixSnapshot BuildSnapshot() const;
  // Voices playing (a clip or a one-shot each), paused ones included.
  size_t playingVoiceCount() const;
  const std::vector<AudioSource*>& sources() const { return sources_; }

  // The listener 3D sounds are heard by (null: the world origin is used).
  AudioListener* activeListener() const;

  // Registration, from the components' activation hooks.
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  void Register(AudioListener* l);
  void Unregister(AudioListener* l);

 private:
  std::unique_ptr<AudioBackend> backend_;
  AudioTimeMode timeMode_ = AudioTimeMode::Unscaled;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  bool warnedListeners_ = false;
  mutable bool warnedNoListener_ = false;
};

}  // namespace platform
