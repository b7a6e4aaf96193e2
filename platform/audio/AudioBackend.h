#pragma once
// Where the mix goes. The null backend plays nothing (the audio system still keeps play
// positions on the clock); the SDL backend mixes the voices on SDL's audio thread.
#include <memory>
#include <string>

#include "platform/audio/VoiceMixer.h"

namespace platform {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Whether Submit is worth calling (the null backend needs no snapshots).
  virtual bool mixes() const = 0;
  // Hands over the voices playing this frame; called on the main thread once per frame.
  virtual void Submit(std::shared_ptr<const MixSnapshot> snapshot) = 0;
};

class NullAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  bool mixes() const override { return false; }
  void Submit(std::shared_ptr<const MixSnapshot>) override {}
};

}  // namespace platform
