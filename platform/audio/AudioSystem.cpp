/*
 * Turns the state of the registered sources into a list of voices with left and right gains for
 * the backend. FrameStart moves mixer transitions and play positions on by the frame's delta;
 * FrameEnd then builds a snapshot from those positions and submits it, if the backend mixes at
 * all. Sources and listeners are held as raw pointers the system does not own, with a system_ back
 * pointer in each that Register and Unregister keep in step with the lists. The first listener in
 * its list is the one whose place and right axis shape 3D sound.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {
// A 3D sound pans at most this far to one side, so the far ear still hears it.
constexpr float kMaxPan3D = 0.6f;
}  // namespace

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioBackend>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  // Each run of the engine starts with a full-volume, unpaused listener and mixers as authored.
  AudioListener::ResetGlobals();
  AudioMixers::Reset();
}

AudioSystem::~AudioSystem() {
  // Components may outlive the system; with the back pointer cleared, their later hooks do not
  // call into it.
  for (AudioSource* s : sources_) s->system_ = nullptr;
  for (AudioListener* l : listeners_) l->system_ = nullptr;
  // The device stops before anything it may still be mixing is released.
  backend_.reset();
  AudioMixers::Reset();
}

std::unique_ptr<AudioSystem> AudioSystem::Create(bool tryDevice) {
  if (tryDevice) {
    std::string why;
    if (auto sdl = SdlAudioBackend::Open(&why)) {
      LogLine(LogLevel::Info, "audio: SDL output on the \"", sdl->driver(), "\" driver, ", sdl->frequency(),
              " Hz, ", sdl->bufferFrames(), " frames per buffer");
      return std::make_unique<AudioSystem>(std::move(sdl));
    }
    LogLine(LogLevel::Warning, "audio: ", why, "; using the null backend (silent)");
  } else {
    Log::Info("audio: null backend (no audio device asked for)");
  }
  return std::make_unique<AudioSystem>();
}

AudioSystem* AudioSystem::Install(Engine& engine, bool tryDevice) {
  std::unique_ptr<AudioSystem> s = Create(tryDevice);
  AudioSystem* raw = s.get();
  engine.AddSystemOwned(std::move(s), typeid(AudioSystem));
  // Sources and listeners switched on before the system existed join it now.
  engine.ForEachObject(
      [raw](GameObject& go) {
        for (auto* src : go.GetComponents<AudioSource>())
          if (src->isActiveAndEnabled()) raw->Register(src);
        for (auto* l : go.GetComponents<AudioListener>())
          if (l->isActiveAndEnabled()) raw->Register(l);
      },
      false);
  return raw;
}

AudioSystem* AudioSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Register(AudioSource* s) {
  // A source already in the list is not added again, which would advance it twice a frame; this
  // also lets Install sweep over sources that have registered themselves.
  if (!s || s->system_ == this) return;
  if (s->system_) s->system_->Unregister(s);
  s->system_ = this;
  sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
  if (!s || s->system_ != this) return;
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
  s->system_ = nullptr;
}

void AudioSystem::Register(AudioListener* l) {
  if (!l || l->system_ == this) return;
  if (l->system_) l->system_->Unregister(l);
  l->system_ = this;
  // Listeners stay in order of registration, so when the front one leaves, the next oldest is
  // heard.
  listeners_.push_back(l);
  if (listeners_.size() > 1 && !warnedListeners_) {
    warnedListeners_ = true;
    LogLine(LogLevel::Warning, "audio: ", listeners_.size(), " audio listeners are on; \"",
            listeners_.front()->name(), "\" is the one heard");
  }
}

void AudioSystem::Unregister(AudioListener* l) {
  if (!l || l->system_ != this) return;
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
  l->system_ = nullptr;
}

AudioListener* AudioSystem::activeListener() const {
  return listeners_.empty() ? nullptr : listeners_.front();
}

void AudioSystem::FrameStart() {
  const float unscaled = Time::unscaledDeltaTime();
  AudioMixers::UpdateAll(unscaled);
  const double dt = timeMode_ == AudioTimeMode::Scaled ? Time::deltaTime() : unscaled;
  const bool listenerPause = AudioListener::pause();
  for (AudioSource* s : sources_) {
    if (!s->isPaused() && !(listenerPause && !s->ignoreListenerPause())) s->Advance(dt);
    // Playback may have ended in the Advance just above, so the temporary object goes in that same
    // frame. A paused one is kept, as it may still resume.
    if (s->destroyWhenDone() && !s->playingClip() && s->oneShots().empty() && !s->isPaused()) {
      GameObject* go = s->gameObject();
      if (go && !go->destroyRequested()) Destroy(go);
    }
  }
}

void AudioSystem::FrameEnd() {
  // A backend that does not mix skips the whole build, including the clip rendering done by
  // Prepare.
  if (backend_->mixes()) backend_->Submit(std::make_shared<MixSnapshot>(BuildSnapshot()));
}

size_t AudioSystem::playingVoiceCount() const {
  size_t n = 0;
  for (const AudioSource* s : sources_) n += (s->playingClip() && s->clip() ? 1 : 0) + s->oneShots().size();
  return n;
}

MixSnapshot AudioSystem::BuildSnapshot() const {
  MixSnapshot snap;
  const AudioListener* listener = activeListener();
  Vector3 ears(0, 0, 0), right(1, 0, 0);
  if (listener && listener->transform()) {
    ears = listener->transform()->position();
    right = listener->transform()->right();
  }
  // Matches the speed at which FrameStart moves positions: pitch 1.5 at time scale 0.5 gives rate
  // 0.75 in scaled mode and 1.5 in unscaled mode.
  const double rateScale = timeMode_ == AudioTimeMode::Scaled ? Time::timeScale() : 1.0;
  const bool listenerPause = AudioListener::pause();
  const float master = AudioListener::volume();
  for (AudioSource* s : sources_) {
    if (s->isPaused() || (listenerPause && !s->ignoreListenerPause())) continue;
    const bool clipVoice = s->playingClip() && s->clip();
    if (!clipVoice && s->oneShots().empty()) continue;
    // A sound held still (pitch 0, or time standing in scaled mode) is left out rather than
    // mixed as one repeated sample; it comes back where it stands.
    const double rate = s->pitch() * rateScale;
    if (rate <= 0) continue;

    // A muted source stays in the mix at gain 0 and its position keeps moving, so unmuting picks
    // it up where it would have been.
    float gain = s->mute() ? 0.f : s->volume() * master;
    if (AudioMixerGroup* g = s->outputGroup()) gain *= g->EffectiveGain();
    float pan = 0;
    const float blend = s->spatialBlend();
    if (blend > 0) {
      if (!listener && !warnedNoListener_) {
        warnedNoListener_ = true;
        Log::Warning("audio: no audio listener is on; 3D sounds are heard from the world origin");
      }
      const Vector3 offset = s->transform()->position() - ears;
      const float d = glm::length(offset);
      const float minD = s->minDistance(), maxD = s->maxDistance();
      // Logarithmic roll-off: full volume inside minDistance, minDistance / distance
      // beyond it, held from maxDistance on.
      float atten = 1.f;
      // With distances 1 and 500, a sound 4 away gets 0.25 and one 1000 away is held at 1/500. A
      // minimum of 0 silences the 3D share at any distance above 0.
      if (d > minD) atten = minD > 0 ? minD / std::min(d, maxD) : 0.f;
      gain *= (1.f - blend) + blend * atten;
      // At almost no distance the direction is undefined and dividing could give NaN, so the sound
      // stays centred.
      if (d > 1e-4f) pan = blend * kMaxPan3D * glm::dot(offset / d, right);
    }
    // Pan only lowers the far side: 0.6 to the right leaves the right gain whole and the left at
    // 0.4 of it.
    const float gl = gain * (pan > 0 ? 1.f - pan : 1.f);
    const float gr = gain * (pan < 0 ? 1.f + pan : 1.f);
    if (clipVoice) {
      MixVoice v;
      v.id = s->voiceId();
      v.generation = s->generation();
      v.clip = s->clip();
      v.clip->Prepare();  // rendered here, not on the mixing thread
      v.position = s->timeAsDouble();
      v.rate = rate;
      v.gainLeft = gl;
      v.gainRight = gr;
      v.loop = s->loop();
      snap.voices.push_back(std::move(v));
    }
    // One-shots share the source's rate and gains, the gains times their own scale. Loop and
    // generation keep their defaults, as Advance drops a one-shot at its end even on a looping
    // source.
    for (const AudioSource::OneShot& o : s->oneShots()) {
      MixVoice v;
      v.id = o.voiceId;
      v.clip = o.clip;
      if (v.clip) v.clip->Prepare();
      v.position = o.position;
      v.rate = rate;
      v.gainLeft = gl * o.volumeScale;
      v.gainRight = gr * o.volumeScale;
      snap.voices.push_back(std::move(v));
    }
  }
  return snap;
}

}  // namespace platform
