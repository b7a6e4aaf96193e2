/*
 * Turns a call for a game event into a sound from the tables. List-based effects go through
 * RandomEntry, whose result is played as a normal or a one-shot sound; single-entry effects play
 * their entry directly, and the music getters just hand back a clip. An empty list ends in null,
 * which the play helpers skip and callers of the music getters must expect.
 */
#include "foundation/audio/AudioTables.h"

#include "foundation/audio/AudioManager.h"
#include "platform/core/Random.h"

namespace game::audiodata {

AudioClipPlayer* RandomEntry(ClipList& list) {
  if (list.empty()) return nullptr;
  // The draw must leave out its upper bound, as the number is used unchanged as an index: 3
  // entries allow 0, 1 or 2. The pointer reaches into the list and is no longer valid once the
  // list reallocates.
  return &list[static_cast<size_t>(platform::UnseededRandom::Range(0, static_cast<int>(list.size())))];
}

platform::AudioClipPtr RandomClip(const std::vector<platform::AudioClipPtr>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(platform::UnseededRandom::Range(0, static_cast<int>(list.size())))];
}

namespace {
void PlayRandom(ClipList& list) {
  if (AudioClipPlayer* e = RandomEntry(list)) e->Play();
}
// Serves the destruction and traffic tables, while PlayRandom serves clicks, notifications and the
// online voices.
void OneShotRandom(ClipList& list) {
  if (AudioClipPlayer* e = RandomEntry(list)) e->PlayOneShot();
}
}  // namespace

void SFXDataClass::PlayNotif() {
  PlayRandom(notif);
}

void SFXDataClass::PlayClick(DefaultSFXEnum clickState) {
  switch (clickState) {
    case DefaultSFXEnum::ClickBack:
      PlayRandom(clickBack);
      break;
    case DefaultSFXEnum::ClickNext:
      PlayRandom(clickNext);
      break;
    case DefaultSFXEnum::Click:
      PlayRandom(click);
      break;
  }
}

void SFXDataClass::PlaySpendMoney() {
  spendMoney.Play();
}
void SFXDataClass::PlayEarnMoney() {
  earnMoney.Play();
}
void SFXDataClass::PlayCollectAllItems() {
  collectAllItems.Play();
}
void SFXDataClass::PlayPopUpShow() {
  PopUp.show.Play();
}
void SFXDataClass::PlayPopUpHide() {
  PopUp.hide.Play();
}
void SFXDataClass::PlayPopUpAccept() {
  PopUp.accept.Play();
}
void SFXDataClass::PlayPopUpReject() {
  PopUp.reject.Play();
}

std::vector<std::string> SFXDataClass::defaultAudiosName() const {
  std::vector<std::string> names;
  names.reserve(defaultAudios.size());
  // An entry without a clip still adds a name, so position i here matches index i of
  // defaultAudios, the index DefaultUIAudioSelector uses.
  for (const AudioClipPlayer& e : defaultAudios)
    names.push_back(e.audioClip ? e.audioClip->name() : std::string());
  return names;
}

void SFXDataClass::DestroyClass::PlayExplosionLight() {
  OneShotRandom(explosionLight);
}
void SFXDataClass::DestroyClass::PlayExplosionNormal() {
  OneShotRandom(explosionNormal);
}
void SFXDataClass::DestroyClass::PlayExplosionHeavy() {
  OneShotRandom(explosionHeavy);
}
void SFXDataClass::DestroyClass::PlayDestruction() {
  OneShotRandom(destruction);
}

void SFXDataClass::TrafficCar::PlayHornLight() {
  OneShotRandom(hornLight);
}
void SFXDataClass::TrafficCar::PlayHornMedium() {
  OneShotRandom(hornMedium);
}
void SFXDataClass::TrafficCar::PlayHornHeavy() {
  OneShotRandom(hornHeavy);
}
void SFXDataClass::TrafficCar::PlayAccidentHitSmall() {
  OneShotRandom(AccidentHitSmall);
}
void SFXDataClass::TrafficCar::PlayAccidentHitBig() {
  OneShotRandom(AccidentHitBig);
}

void MultiplayerDataClass::PlayCheckConnection() {
  PlayRandom(CheckConnectionClip);
}
void MultiplayerDataClass::PlayJoined() {
  PlayRandom(JoinedClip);
}
void MultiplayerDataClass::PlayPoorConnection() {
  PlayRandom(PoorConnectionClip);
}
// The countdown entries are single, so no random draw is made.
void MultiplayerDataClass::PlayNumber3() {
  Timer.Number3.Play();
}
void MultiplayerDataClass::PlayNumber2() {
  Timer.Number2.Play();
}
void MultiplayerDataClass::PlayNumber1() {
  Timer.Number1.Play();
}
void MultiplayerDataClass::PlayStart() {
  Timer.Start.Play();
}
void MultiplayerDataClass::PlayUpdateMatchMaking() {
  UpdateMatchMakingClip.Play();
}

// The edition is asked on each call and picks one list, here and in the three getters below. There
// is no fallback to the other list, so an empty list for the current edition gives null even when
// the other has clips.
platform::AudioClipPtr MusicDataClass::EnvClass::City() const {
  return RandomClip(AudioManager::EnglishEdition() ? cityGoogle : city);
}
platform::AudioClipPtr MusicDataClass::EnvClass::Desert() const {
  return RandomClip(AudioManager::EnglishEdition() ? desertGoogle : desert);
}
platform::AudioClipPtr MusicDataClass::EnvClass::Mountain() const {
  return RandomClip(AudioManager::EnglishEdition() ? mountainGoogle : mountain);
}
platform::AudioClipPtr MusicDataClass::EnvClass::Surfy() const {
  return RandomClip(AudioManager::EnglishEdition() ? surfyGoogle : surfy);
}

}  // namespace game::audiodata
