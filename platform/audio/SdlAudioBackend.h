#pragma once
// SDL2 audio output: a stereo float device whose callback mixes the latest snapshot of
// voices. The game thread only swaps the snapshot pointer, with the device locked, so the
// callback never sees game objects and never waits for game logic; the old snapshot is
// released on the game thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default output device; null with the reason in `error` when none opens.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  ~SdlAudioBackend() override;

  const char* name() const override { return "sdl"; }
  bool mixes() const override { return true; }
  void Submit(std::shared_ptr<const MixSnapshot> snapshot) override;

  int frequency() const { return frequency_; }
  int bufferFrames() const { return bufferFrames_; }
  const std::string& driver() const { return driver_; }

  // Debug tap: the last buffer the callback mixed (stereo interleaved) and how many
  // buffers it has mixed so far.
  std::vector<float> LastMixedBuffer() const;
  uint64_t mixedBufferCount() const;

 private:
  SdlAudioBackend() = default;
  static void Callback(void* self, uint8_t* stream, int len);
  void MixInto(float* out, int frames);

  uint32_t device_ = 0;
  int frequency_ = 44100;
  int bufferFrames_ = 1024;
  std::string driver_;
  std::unique_ptr<VoiceMixer> mixer_;
  const MixSnapshot empty_{};
  // Guarded by the device lock.
  std::shared_ptr<const MixSnapshot> current_;
  std::vector<float> tap_;
  uint64_t mixedBuffers_ = 0;
};

}  // namespace platform
