/*
 * Holds the playback state of one sound source as flags, a position in seconds and a list of
 * one-shots; no samples are mixed here. Play and PlayOneShot only change that state and hand out
 * voice ids, then AudioSystem calls Advance to move the positions on and reads the result into its
 * mix. A source joins the system's raw pointer list in OnActivated and has to leave it before it
 * dies, which OnDeactivated, OnDetached and the destructor see to between them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

NL_REGISTER_COMPONENT(platform::AudioSource, "AudioSource");

namespace platform {

namespace {
// std::clamp lets NaN through, as its comparisons are all false, so bad values are caught first.
// Infinity also turns into the fallback rather than the nearest bound: an infinite pitch becomes
// 1, not 3.
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  if (system_) system_->Unregister(this);
}

AudioSource* AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume) {
  if (!clip) {
    Log::Error("AudioSource::PlayClipAtPoint: no clip given");
    return nullptr;
  }
  if (!Engine::Current()) {
    Log::Error("AudioSource::PlayClipAtPoint: no engine is running");
    return nullptr;
  }
  GameObject* go = GameObject::Create("One shot audio");
  if (!go) return nullptr;
  go->transform()->set_position(position);
  auto* s = go->AddComponent<AudioSource>();
  s->set_clip(clip);
  s->set_spatialBlend(1.f);
  s->set_volume(volume);
  s->destroyWhenDone_ = true;
  s->Play();
  return s;
}

void AudioSource::set_clip(AudioClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  playing_ = false;
  position_ = 0;
  seekPending_ = false;
  if (oneShots_.empty()) paused_ = false;
}

// Clamped on reading as well, because Fields exposes the raw member and can bypass the setter.
float AudioSource::volume() const {
  return std::clamp(Finite(volume_, 1.f), 0.f, 1.f);
}
void AudioSource::set_volume(float v) {
  volume_ = std::clamp(Finite(v, 1.f), 0.f, 1.f);
}
float AudioSource::pitch() const {
  return std::clamp(Finite(pitch_, 1.f), 0.f, 3.f);
}
void AudioSource::set_pitch(float p) {
  pitch_ = std::clamp(Finite(p, 1.f), 0.f, 3.f);
}
float AudioSource::spatialBlend() const {
  return std::clamp(Finite(spatialBlend_, 0.f), 0.f, 1.f);
}
void AudioSource::set_spatialBlend(float b) {
  spatialBlend_ = std::clamp(Finite(b, 0.f), 0.f, 1.f);
}
float AudioSource::minDistance() const {
  return std::max(Finite(minDistance_, 1.f), 0.f);
}
void AudioSource::set_minDistance(float d) {
  minDistance_ = std::max(Finite(d, 1.f), 0.f);
}
// The floor is applied on reading, so the two distances can be set in either order: with 10 and 5
// stored this gives 10, and 5 once the minimum drops to 2.
float AudioSource::maxDistance() const {
  return std::max(Finite(maxDistance_, 500.f), minDistance());
}
void AudioSource::set_maxDistance(float d) {
  maxDistance_ = std::max(Finite(d, 500.f), 0.f);
}

void AudioSource::set_outputAudioMixerGroup(std::string path) {
  outputGroup_ = std::move(path);
}

AudioMixerGroup* AudioSource::outputGroup() {
  if (groupResolvedFor_ != outputGroup_ || groupGeneration_ != AudioMixers::generation()) {
    // A name that does not resolve is reported once, then plays to the listener directly.
    groupOwner_.reset();
    group_ = AudioMixers::FindGroup(outputGroup_, &groupOwner_);
    groupResolvedFor_ = outputGroup_;
    groupGeneration_ = AudioMixers::generation();
  }
  return group_;
}

void AudioSource::set_time(float seconds) {
  double len = clip_ ? clip_->lengthAsDouble() : 0.0;
  double t = std::isfinite(seconds) ? std::clamp<double>(seconds, 0.0, len) : 0.0;
  position_ = t;
  seekPending_ = true;
  // Marks a jump inside a voice that keeps its id.
  if (playing_) ++generation_;
}

bool AudioSource::isPlaying() const {
  return !paused_ && (playing_ || !oneShots_.empty());
}

bool AudioSource::CanPlay(const char* what) const {
  if (!isActiveAndEnabled()) {
    LogLine(LogLevel::Warning, "AudioSource on \"", name(), "\": ", what,
            " ignored, the source or its object is switched off");
    return false;
  }
  return true;
}

uint64_t AudioSource::NextVoiceId() {
  // The low 24 bits count voices and the rest is the instance id: instance 5 gives 83886081 for
  // its first voice. The count wraps after 16777216 voices.
  return (instanceId() << 24) | (++voiceSerial_ & 0xFFFFFFu);
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip_) return;  // nothing to play, as with an empty source in any engine
  // Only a paused clip resumes with its position and voice id; if just one-shots were paused, they
  // go on and the clip starts afresh.
  if (paused_ && playing_) {
    paused_ = false;
    return;
  }
  paused_ = false;
  if (!seekPending_) position_ = 0;
  seekPending_ = false;
  playing_ = true;
  voiceId_ = NextVoiceId();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  seekPending_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // An idle source is left unpaused, since PlayOneShot does not clear the flag and its sound would
  // then be held.
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
  paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    LogLine(LogLevel::Error, "AudioSource on \"", name(), "\": PlayOneShot without a clip");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  OneShot s;
  s.clip = clip;
  s.volumeScale = std::max(Finite(volumeScale, 1.f), 0.f);
  s.voiceId = NextVoiceId();
  oneShots_.push_back(std::move(s));
}

void AudioSource::Advance(double seconds) {
  const double d = seconds * pitch();
  if (playing_ && clip_) {
    const double len = clip_->lengthAsDouble();
    position_ += d;
    if (position_ >= len) {
      if (loop_ && len > 0) {
        // Carries the overshoot into the next round: in a 2 s clip, 1.9 plus 0.3 gives 0.2. A zero
        // length goes to the other branch, as fmod by 0 is NaN.
        position_ = std::fmod(position_, len);
      } else {
        playing_ = false;
        position_ = 0;
        seekPending_ = false;
      }
    }
  }
  for (OneShot& s : oneShots_) s.position += d;
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [](const OneShot& s) { return s.position >= s.clip->lengthAsDouble(); }),
                  oneShots_.end());
  if (!playing_ && oneShots_.empty()) paused_ = false;
}

void AudioSource::OnActivated() {
  Behaviour::OnActivated();
  if (AudioSystem* sys = AudioSystem::Current()) {
    sys->Register(this);
  } else {
    LogLine(LogLevel::Warning, "AudioSource on \"", name(),
            "\": no audio system is running; it will not play");
  }
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDeactivated() {
  // Also drops the one-shots, so on reactivation only playOnAwake makes the source start by
  // itself.
  Stop();
  if (system_) system_->Unregister(this);
  Behaviour::OnDeactivated();
  // A one-shot object that can no longer play has nothing left to do.
  if (destroyWhenDone_ && gameObject() && !gameObject()->destroyRequested() && Engine::Current())
    Destroy(gameObject());
}

void AudioSource::OnDetached() {
  if (system_) system_->Unregister(this);
}

}  // namespace platform
