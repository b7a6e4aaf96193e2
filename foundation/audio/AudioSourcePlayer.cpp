/*
 * Plays a scene sound source at the product of its own volume and the effects volume, and picks
 * default UI sounds by index. The first play or stop registers the player with the audio manager
 * through a weak handle, so the list does not own the player and the handle goes dead with it. The
 * manager is looked up anew when needed; without one the effects volume counts as 1 and the UI
 * selector plays nothing.
 */
#include "foundation/audio/AudioSourcePlayer.h"

#include <algorithm>

#include "foundation/audio/AudioManager.h"

namespace game {

namespace {
float EffectsVolume() {
  AudioManager* m = AudioManager::Instance();
  return m ? m->VolumeSFX() : 1.f;
}
}  // namespace

AudioSourcePlayer::AudioSourcePlayer() : self_(std::make_shared<AudioSourcePlayer*>(this)) {}

AudioSourcePlayer::AudioSourcePlayer(const AudioSourcePlayer& other)
    : audioSource(other.audioSource),
      volume(other.volume),
      self_(std::make_shared<AudioSourcePlayer*>(this)) {}

// Leaves self_ and init alone: the handle must keep pointing at this object, and a registration
// already made still holds. The source gets the new volume at the next Play or SyncVolume.
AudioSourcePlayer& AudioSourcePlayer::operator=(const AudioSourcePlayer& other) {
  audioSource = other.audioSource;
  volume = other.volume;
  return *this;
}

AudioSourcePlayer::~AudioSourcePlayer() = default;

void AudioSourcePlayer::Init() {
  if (init) return;
  if (AudioManager* m = AudioManager::Instance()) m->IndependentPlayers.push_back(handle());
  // Init runs before Play scales the source, so the unscaled level is taken: with the source at
  // 0.6 and effects at 0.5, volume becomes 0.6 and Play then sets 0.3.
  if (volume == 0.f)
    if (platform::AudioSource* s = audioSource.get()) volume = s->volume();
  init = true;
}

void AudioSourcePlayer::Close() {
  AudioManager* m = AudioManager::Instance();
  if (!m) return;
  auto& list = m->IndependentPlayers;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const Handle& h) {
                              // A dead handle locks to null and is left in the list; the entry
                              // that goes is this player's own.
                              auto p = h.lock();
                              return p && *p == this;
                            }),
             list.end());
}

platform::AudioClipPtr AudioSourcePlayer::Clip() const {
  platform::AudioSource* s = audioSource.get();
  return s ? s->clip() : nullptr;
}

void AudioSourcePlayer::set_Clip(platform::AudioClipPtr clip) {
  if (platform::AudioSource* s = audioSource.get()) s->set_clip(std::move(clip));
}

void AudioSourcePlayer::SyncVolume() {
  if (platform::AudioSource* s = audioSource.get()) s->set_volume(volume * EffectsVolume());
}

void AudioSourcePlayer::Play() {
  if (!init) Init();
  platform::AudioSource* s = audioSource.get();
  if (!s) return;
  s->set_volume(volume * EffectsVolume());
  s->Play();
}

void AudioSourcePlayer::PlayOneShot(platform::AudioClipPtr clip, std::optional<float> customVolume) {
  if (!init) Init();
  platform::AudioSource* s = audioSource.get();
  // A clip passed in plays even when no source is set; the source matters here just as a fallback
  // for the clip.
  if (!clip && s) clip = s->clip();
  if (!clip) return;
  platform::AudioSource::PlayClipAtPoint(clip, platform::Vector3(0, 0, 0),
                                         customVolume.value_or(volume) * EffectsVolume());
}

void AudioSourcePlayer::Stop() {
  if (!init) Init();
  if (platform::AudioSource* s = audioSource.get()) s->Stop();
}

AudioClipPlayer* DefaultUIAudioSelector::Get() const {
  AudioManager* m = AudioManager::Instance();
  if (!m) return nullptr;
  auto& list = m->SFX.defaultAudios;
  // With 3 entries, 0 to 2 pass while -1 and 3 give null. The pointer reaches into the manager's
  // own list, so do not keep it across changes to that list.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(index)];
}

void DefaultUIAudioSelector::Play() {
  if (AudioClipPlayer* e = Get()) e->Play();
}
void DefaultUIAudioSelector::PlayLoop() {
  if (AudioClipPlayer* e = Get()) e->PlayLoop();
}
void DefaultUIAudioSelector::PlayOneShot() {
  if (AudioClipPlayer* e = Get()) e->PlayOneShot();
}
void DefaultUIAudioSelector::StopLoop() {
  if (AudioClipPlayer* e = Get()) e->Stop();
}

}  // namespace game
