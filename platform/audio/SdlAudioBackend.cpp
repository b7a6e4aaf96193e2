#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio did not start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = b.get();
  SDL_AudioSpec have{};
  // Format and channel count are converted by SDL when the device differs; the rate is
  // taken as the device gives it, and the mixer resamples.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (dev == 0) {
    if (error) *error = std::string("no audio device opened: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  b->device_ = dev;
  b->frequency_ = have.freq > 0 ? have.freq : 44100;
  b->bufferFrames_ = have.samples;
  const char* drv = SDL_GetCurrentAudioDriver();
  b->driver_ = drv ? drv : "?";
  b->mixer_ = std::make_unique<VoiceMixer>(b->frequency_);
  b->tap_.assign(static_cast<size_t>(std::max<int>(have.samples, 1)) * 2, 0.f);
  SDL_PauseAudioDevice(dev, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackend::Submit(std::shared_ptr<const MixSnapshot> snapshot) {
  SDL_LockAudioDevice(device_);
  current_.swap(snapshot);
  SDL_UnlockAudioDevice(device_);
  // `snapshot` now holds the previous one and is released here, off the audio thread.
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int len) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  b->MixInto(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2));
}

void SdlAudioBackend::MixInto(float* out, int frames) {
  // Runs on SDL's audio thread with the device lock held.
  mixer_->Mix(current_ ? *current_ : empty_, out, frames);
  size_t n = static_cast<size_t>(frames) * 2;
  if (tap_.size() != n) tap_.resize(n);
  std::copy(out, out + n, tap_.begin());
  ++mixedBuffers_;
}

std::vector<float> SdlAudioBackend::LastMixedBuffer() const {
  SDL_LockAudioDevice(device_);
  std::vector<float> copy = tap_;
  SDL_UnlockAudioDevice(device_);
  return copy;
}

uint64_t SdlAudioBackend::mixedBufferCount() const {
  SDL_LockAudioDevice(device_);
  uint64_t n = mixedBuffers_;
  SDL_UnlockAudioDevice(device_);
  return n;
}

}  // namespace platform
