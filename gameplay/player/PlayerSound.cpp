// The bike's own sounds: the engine (idle, accelerating, full throttle) and the effect
// sounds, on the bike's sound sources under one audio root, mixed through the bike's
// mixer snapshots. An effect takes the mixer over for its length and hands it back to the
// engine through NormalOrMaxAccAudioPlay.
#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioTables.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game {

namespace {

// A source that is switched off (the muted audio root) stays silent without complaint.
bool Usable(platform::AudioSource* s) {
  return s && s->isActiveAndEnabled();
}

// If no clip comes back, the source keeps the clip it had and plays that. The clip is swapped even
// on a muted source; just the start depends on Usable.
void PlayRandom(platform::AudioSource* s, const std::vector<platform::AudioClipPtr>& clips) {
  if (!s) return;
  if (platform::AudioClipPtr clip = audiodata::RandomClip(clips)) s->set_clip(clip);
  if (Usable(s)) s->Play();
}

void Stop(platform::AudioSource* s) {
  if (s) s->Stop();
}

}  // namespace

// With no manager the run counts as unfinished, so the sounds that check this still play.
bool PlayerManager::RunFinished() const {
  const Manager* manager = Manager::Instance();
  return manager && manager->finishedGame;
}

// Being false for a mirror matters: NitroProcces and UseShield ask this before sending, so a
// remote rider's nitro or shield started on its mirror is not sent out again.
bool PlayerManager::SendsActions() const {
  const Manager* manager = Manager::Instance();
  return !isMirror() && manager && manager->gameMode == Manager::GameType::Multiplayer;
}

// The audio root is taken to be the parent of the normal engine source, so that source must be set
// before this runs.
void PlayerManager::InitAudioRoot(bool mute) {
  if (auto* normal = normalAccelerateSource.get())
    if (platform::Transform* parent = normal->transform()->parent()) audioRoot.Reset(parent->gameObject());
  if (!audioRoot)
    platform::Log::Error(
        "PlayerManager: the normal engine source has no audio root; the bike cannot be muted");
  if (!mixer) platform::Log::Error("PlayerManager: the bike has no mixer; its sounds play unmixed");
  // Has to come after the root is found, because MuteMixer does nothing without one.
  MuteMixer(mute);
}

// An empty name leaves a null clip. A sound already playing is not touched: the new clips reach
// the sources at the next NormalAccSFX(true) or MaxAccSFX(true).
void PlayerManager::SetEngineClips(const std::string& normal, const std::string& max) {
  normalAccAudioClip = normal;
  maxAccAudioClip = max;
  normalAccClip_ = normalAccAudioClip.empty() ? nullptr : platform::AudioClips::Load(normalAccAudioClip);
  maxAccClip_ = maxAccAudioClip.empty() ? nullptr : platform::AudioClips::Load(maxAccAudioClip);
}

// Without a mixer, or with a name the mixer does not know, the current mix simply stays.
void PlayerManager::MixerSnapshot(const char* snapshot, float seconds) {
  if (!mixer) return;
  if (platform::AudioMixerSnapshot* s = mixer->FindSnapshot(snapshot)) s->TransitionTo(seconds);
}

// ---------------------------------------------------------------- effects

void PlayerManager::NitroSFX(bool play) {
  if (RunFinished()) return;
  if (play) {
    platform::AudioSource* s = nitroSource.get();
    if (s)
      if (platform::AudioClipPtr clip = audiodata::RandomClip(nitroAudioClip)) s->set_clip(clip);
    // The mix moves to the nitro even when the source is missing or muted.
    MixerSnapshot("Nitro", 0.5f);
    if (Usable(s)) s->Play();
  } else {
    Stop(nitroSource.get());
    NormalOrMaxAccAudioPlay(0.2f);
  }
}

void PlayerManager::FastBrakeSFX(bool Play) {
  if (RunFinished()) return;
  platform::AudioSource* s = brakeSource.get();
  if (s)
    if (platform::AudioClipPtr clip = audiodata::RandomClip(brakeAudioClip)) s->set_clip(clip);
  // A slide or a nitro keeps the mix; no squeal plays over them.
  if (slidingstate) {
    MixerSnapshot("Slide", 0.1f);
  } else if (nitroState) {
    MixerSnapshot("Nitro", 0.25f);
  } else if (Play) {
    MixerSnapshot("Brake", 1.f);
    if (Usable(s)) s->Play();
  }
  if (!Play) {
    Stop(s);
    NormalOrMaxAccAudioPlay(0.2f);
  }
}

// Switching off does not stop the source, so a clip still playing runs on under the new mix. While
// nitro runs, the mix returns to it, the engine clips are not restarted and backSeconds goes
// unused.
void PlayerManager::EffectSFX(bool play, platform::AudioSource* source,
                              const std::vector<platform::AudioClipPtr>& clips, const char* snapshot,
                              float backSeconds) {
  if (RunFinished()) return;
  if (play) {
    PlayRandom(source, clips);
    MixerSnapshot(snapshot, 0.1f);
  } else if (nitroState) {
    MixerSnapshot("Nitro", 0.25f);
  } else {
    NormalOrMaxAccAudioPlay(backSeconds);
  }
}

void PlayerManager::JumpSFX(bool Play) {
  EffectSFX(Play, jumpSource.get(), jumpAudioClip, "Jump", 0.2f);
}

void PlayerManager::SlidingSFX(bool Play) {
  EffectSFX(Play, slidingSource.get(), slidingAudioClip, "Slide", 0.2f);
}

void PlayerManager::SlowMoationSFX(bool Play) {
  EffectSFX(Play, slowMoationSource.get(), slowMoationAudioClip, "SlowMoation", 0.f);
}

// Must be called before the manager marks the run finished, or the crash stays silent. Front
// deaths, side deaths and OilEmptySFX share one source, so a later one replaces the clip of an
// earlier one.
void PlayerManager::AccidentSFX(const std::vector<platform::AudioClipPtr>& clips) {
  if (RunFinished()) return;
  platform::AudioSource* s = AccidentSource.get();
  if (s)
    if (platform::AudioClipPtr clip = audiodata::RandomClip(clips)) s->set_clip(clip);
  MixerSnapshot("Accident", 0.5f);
  if (Usable(s)) s->Play();
}

void PlayerManager::FrontDeathSFX() {
  AccidentSFX(heavyAccidentAudioClip);
}

void PlayerManager::SideDeathSFX() {
  AccidentSFX(lightAccidentAudioClip);
}

void PlayerManager::OilEmptySFX() {
  if (RunFinished()) return;
  PlayRandom(AccidentSource.get(), brokenAudioClip);
  MixerSnapshot("Accident", 0.9f);
}

// Unlike the other effects, a hit leaves the mixer alone and is heard under whatever snapshot is
// current.
void PlayerManager::HitSFX() {
  if (RunFinished()) return;
  platform::AudioSource* s = hitSource.get();
  if (!Usable(s)) return;
  // Hits come close together: each one sounds over the last.
  if (platform::AudioClipPtr clip = audiodata::RandomClip(hitAudioClip)) s->PlayOneShot(clip);
}

// Fades the mix only; no source is stopped. There is no RunFinished check, so it also works after
// the end of a run.
void PlayerManager::StopSFX() {
  MixerSnapshot("Empty", 0.1f);
}

// Mutes by switching off the root object, not through the mixer. Usable then refuses the sources
// below it, so nothing tries to play on them.
void PlayerManager::MuteMixer(bool value) {
  if (auto* root = audioRoot.get()) root->SetActive(!value);
}

// ---------------------------------------------------------------- engine

void PlayerManager::IdleAccSFX() {
  MixerSnapshot("Idle", 1.f);
  platform::AudioSource* s = idleAccelerateSource.get();
  // EngineSoundUpdate calls this on every unpaused frame without throttle; the isPlaying check
  // keeps the clip from restarting each time.
  if (Usable(s) && !s->isPlaying()) s->Play();
}

// At speed 60 of 120 the clip starts at 0.5 s. At 130 of 100 the share is 1.3: a 2 s clip starts
// at 1.3 s, a 0.8 s clip just before 0.8 s. With no clip or no top speed the start is 0.
float PlayerManager::NormalAccStartTime() const {
  const float ratio = playerMaxSpeed > 0.f ? gameSpeed / playerMaxSpeed : 0.f;
  // Past the top speed (a nitro's cool-down) the share exceeds 1; the clip may also be
  // shorter than a second. Keep the start inside the clip, one sample short of its end.
  float last = 0.f;
  if (normalAccClip_ && normalAccClip_->frequency() > 0)
    last = std::max(0.f, normalAccClip_->length() - 1.f / static_cast<float>(normalAccClip_->frequency()));
  // The finite check is needed because std::clamp would let a NaN through.
  return std::isfinite(ratio) ? std::clamp(ratio, 0.f, last) : 0.f;
}

void PlayerManager::NormalAccSFX(bool Play) {
  if (RunFinished()) return;
  platform::AudioSource* s = normalAccelerateSource.get();
  if (!Play) {
    Stop(s);
    return;
  }
  MixerSnapshot("Normal", 1.f);
  if (!s) return;
  s->set_clip(normalAccClip_);  // a new clip rewinds, so the position comes after it
  s->set_time(NormalAccStartTime());
  if (Usable(s)) s->Play();
}

void PlayerManager::MaxAccSFX(bool Play) {
  if (RunFinished()) return;
  platform::AudioSource* s = maxAccelerateSource.get();
  if (!Play) {
    Stop(s);
    return;
  }
  if (s) s->set_clip(maxAccClip_);
  MixerSnapshot("MaxAcc", 1.f);
  if (Usable(s)) s->Play();
  // The idle note ends here; IdleAccSFX starts it again once the throttle is released.
  Stop(idleAccelerateSource.get());
}

void PlayerManager::NormalOrMaxAccAudioPlay(float transitionTime) {
  if (RunFinished()) return;
  // playerMaxSpeed includes a running nitro: with a top speed of 120 and a nitro of 10 the bound
  // is 123.5, while EngineSoundUpdate compares with 114.
  if (gameSpeed < 0.95f * playerMaxSpeed) {
    NormalAccSFX(false);
    MixerSnapshot("Normal", transitionTime);
    NormalAccSFX(true);
    // Marks the normal note as already started and arms the full-throttle one, so
    // EngineSoundUpdate does not start the same note again on the next frame.
    normalAccCheck = false;
    maxAccCheck = true;
  } else {
    MaxAccSFX(false);
    MixerSnapshot("MaxAcc", transitionTime);
    MaxAccSFX(true);
    normalAccCheck = true;
    maxAccCheck = false;
  }
}

// The two check flags work as a latch: each says that its note may still be started, and starting
// one note disarms it and arms the other. A note therefore starts once per crossing of the bound,
// not on every frame.
void PlayerManager::EngineSoundUpdate() {
  if (!TimeManager::pauseGame) {
    if (inputAcceleration || autoAccelerate) {
      // For a top speed of 100 the bound is 95: going from 94 to 95 starts the full-throttle note
      // once, and falling back to 94 starts the normal one.
      const float full = 0.95f * palyerSpeedMaxConst;
      if (gameSpeed < full && normalAccCheck) {
        normalAccCheck = false;
        maxAccCheck = true;
        NormalAccSFX(true);
      }
      if (gameSpeed >= full && maxAccCheck) {
        normalAccCheck = true;
        maxAccCheck = false;
        MaxAccSFX(true);
      }
    } else {
      IdleAccSFX();
      // Both are armed, so the next throttle starts whichever note fits the speed at that moment.
      normalAccCheck = maxAccCheck = true;
    }
  } else if (!isMirror()) {
    // The local bike cuts its mix at once during a pause; a mirror leaves the mix as it is.
    MixerSnapshot("Empty", 0.f);
  }
  // The full-throttle note wobbles between 0.8 and 1.2 whatever the speed.
  if (auto* s = maxAccelerateSource.get()) s->set_pitch(1.f + std::sin(platform::Time::time()) / 5.f);
}

}  // namespace game
