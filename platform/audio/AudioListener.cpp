/*
 * Holds the volume and pause shared by all listeners, and ties each listener's registration to its
 * being switched on. Activation registers with the current audio system; switching off, detaching
 * and destruction each unregister through system_, and skip that when it is null.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"

NL_REGISTER_COMPONENT(platform::AudioListener, "AudioListener");

namespace platform {

namespace {
struct ListenerGlobals {
  float volume = 1.f;
  bool pause = false;
};
ListenerGlobals& Globals() {
  static ListenerGlobals g;
  return g;
}
}  // namespace

float AudioListener::volume() {
  return Globals().volume;
}
void AudioListener::set_volume(float v) {
  // Out-of-range values are clamped, so 2.5 becomes 1. NaN would pass through clamp, so non-finite
  // input gives full volume instead.
  Globals().volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
}
bool AudioListener::pause() {
  return Globals().pause;
}
void AudioListener::set_pause(bool p) {
  Globals().pause = p;
}
void AudioListener::ResetGlobals() {
  Globals() = ListenerGlobals{};
}

AudioListener::~AudioListener() {
  if (system_) system_->Unregister(this);
}

void AudioListener::OnActivated() {
  Behaviour::OnActivated();
  if (AudioSystem* sys = AudioSystem::Current()) sys->Register(this);
}

void AudioListener::OnDeactivated() {
  if (system_) system_->Unregister(this);
  Behaviour::OnDeactivated();
}

void AudioListener::OnDetached() {
  if (system_) system_->Unregister(this);
}

}  // namespace platform
