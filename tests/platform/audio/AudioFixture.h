#pragma once
// An engine on the fixed 1/60 s clock with the null audio backend.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace audio_test {

// A silent mono clip of `seconds` (timing tests need no sound).
inline platform::AudioClipPtr Clip(double seconds, const char* name = "clip") {
  return platform::AudioClip::Create(
      name, 1, 44100, std::vector<float>(static_cast<size_t>(std::llround(seconds * 44100)), 0.5f));
}

class AudioTest : public testing::Test {
 protected:
  AudioTest() : engine(NL_RESOURCES_DIR) { audio = platform::AudioSystem::Install(engine, false); }

  platform::AudioSource* MakeSource(const char* name = "Source") {
    auto* go = platform::GameObject::Create(name);
    return go->AddComponent<platform::AudioSource>();
  }
  // Frames until `pred` holds; returns how many ran (-1 when it never held).
  int FramesUntil(const std::function<bool()>& pred, int max = 2000) {
    for (int i = 1; i <= max; ++i) {
      engine.Frame();
      if (pred()) return i;
    }
    return -1;
  }

  platform::Engine engine;
  platform::AudioSystem* audio = nullptr;
};

}  // namespace audio_test
