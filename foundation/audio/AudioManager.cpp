/*
 * Plays effects on a pool of sources and cross-fades music between two sources kept outside it.
 * Instance builds the manager when none lives, stores it and runs Init, which creates the music
 * sources before the first fade. An effect goes through Play and GetAS, which reuses an idle
 * source or adds one. A source may hang under a caller's object and die with it, so walks over the
 * pool start with DropDeadSources. Music goes through FadeMusic, whose end callback clears the
 * fade handle that ChangeVolumeMusic and SettleStoppedFades read.
 */
#include "foundation/audio/AudioManager.h"

#include <algorithm>
#include <type_traits>

#include "foundation/data/DatabaseManager.h"
#include "foundation/tween/Tween.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

NL_REGISTER_COMPONENT(game::AudioManager, "AudioManager");

namespace game {

using platform::AudioClipPtr;
using platform::Ref;
using platform::RoutineHandle;
using Source = platform::AudioSource;

namespace {

// Walks the tables through their field declarations and lists clip fields left empty.
class MissingClipFinder {
 public:
  std::vector<std::string> missing;

  template <class T>
  void operator()(const char* name, T& field) {
    // At the top level the prefix is empty and "SFX" stays as it is; inside it, the field "click"
    // becomes "SFX.click".
    Visit(prefix_.empty() ? std::string(name) : prefix_ + "." + name, field);
  }

 private:
  template <class T>
  void Visit(const std::string& path, T& field) {
    if constexpr (std::is_same_v<T, AudioClipPlayer>) {
      if (!field.audioClip) missing.push_back(path);
    } else if constexpr (std::is_same_v<T, AudioClipPtr>) {
      if (!field) missing.push_back(path);
    } else if constexpr (platform::fields::IsVector<T>::value) {
      // An empty vector adds nothing to the list: only entries that exist without a clip are
      // reported.
      for (size_t i = 0; i < field.size(); ++i) Visit(path + "[" + std::to_string(i) + "]", field[i]);
    } else if constexpr (requires(T & t, MissingClipFinder & f) { t.Fields(f); }) {
      // The prefix is put back after the nested fields, or the next sibling would be listed under
      // this field's path.
      std::string saved = prefix_;
      prefix_ = path;
      field.Fields(*this);
      prefix_ = saved;
    }
  }
  std::string prefix_;
};

}  // namespace

// ---------------------------------------------------------------- instance

AudioManager* AudioManager::Instance() {
  // A manager whose destruction is only requested counts as gone, so callers don't get one that is
  // about to vanish.
  if (AudioManager* m = m_instance.get(); m && !m->destroyRequested() && !m->gameObject()->destroyRequested())
    return m;
  m_instance.Reset();
  if (!platform::Engine::Current()) {
    platform::Log::Error("AudioManager: no engine is running; no sound");
    return nullptr;
  }
  platform::GameObject* go = platform::Resources::Instantiate(ResourceAddress);
  AudioManager* m = go ? go->GetComponent<AudioManager>() : nullptr;
  if (!m) {
    platform::Log::Error("AudioManager: the template \"" + ResourceAddress +
                         "\" is missing or has no AudioManager; the sound tables are empty");
    if (go) platform::Engine::Current()->DestroyImmediate(go);
    go = platform::GameObject::Create("AudioManager");
    m = go->AddComponent<AudioManager>();
  }
  // Stored before Init, so a call to Instance made while Init runs finds this manager and does not
  // build a second.
  m_instance.Reset(m);
  m->contentErrors = m->MissingClips();
  for (const std::string& e : m->contentErrors)
    platform::Log::Error("AudioManager: the table entry " + e + " has no clip; it plays nothing");
  m->Init();
  return m;
}

const AudioManager* AudioManager::InstanceEditor() {
  if (!m_instanceEditor) {
    auto read = std::make_unique<AudioManager>();
    // Nothing is cached on this path, so the next call looks for the template again.
    if (!platform::Resources::FindComponentJson(ResourceAddress, "AudioManager")) return nullptr;
    // Fields that do not read are logged and keep their defaults.
    platform::Resources::ReadFields(ResourceAddress, "AudioManager", *read);
    m_instanceEditor = std::move(read);
  }
  return m_instanceEditor.get();
}

bool AudioManager::EnglishEdition() {
  DatabaseManager* db = DatabaseManager::instance.get();
  if (!db) db = DatabaseManager::Instance();
  return db && db->settings.English();
}

void AudioManager::PlayRandomSFX(audiodata::ClipList SFXDataClass::*table, platform::Transform* at) {
  AudioManager* audio = Instance();
  if (!audio) return;
  if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.*table)) clip->Play(at);
}

// The music sources come from AddNew but are not put into ASs, so GetAS can't hand them out for
// effects and the pool-wide stops pass them by. The volume change comes last because it starts a
// fade on one of them.
void AudioManager::Init() {
  platform::DontDestroyOnLoad(gameObject());
  ASs.clear();
  IndependentPlayers.clear();
  Source* one = AddNew();
  one->gameObject()->name = "AS_Music_1";
  Source* two = AddNew();
  two->gameObject()->name = "AS_Music_2";
  musicAS_1.Reset(one);
  musicAS_2.Reset(two);
  musicFade_1 = {};
  musicFade_2 = {};
  one->set_loop(true);
  two->set_loop(true);
  ChangeVolumeMusic(true);
}

std::vector<std::string> AudioManager::MissingClips() {
  MissingClipFinder finder;
  Fields(finder);
  return finder.missing;
}

// ---------------------------------------------------------------- volumes

ProfileClass* AudioManager::Profile() {
  // The live database is looked up on each call, so one that appears later is picked up. Asking
  // for it to be built happens once per manager, which also keeps the error from being logged on
  // every volume read.
  if (DatabaseManager* db = DatabaseManager::instance.get()) return &db->Profile;
  if (!askedDatabase_) {
    askedDatabase_ = true;
    if (DatabaseManager* db = DatabaseManager::Instance()) return &db->Profile;
    platform::Log::Error("AudioManager: no player database; the volumes start at 1 and are not kept");
  }
  return nullptr;
}

float AudioManager::VolumeSFX() {
  ProfileClass* p = Profile();
  return p ? p->SFXVolume : fallbackSFX_;
}

void AudioManager::set_VolumeSFX(float v) {
  if (ProfileClass* p = Profile()) {
    p->SFXVolume = v;
  } else {
    fallbackSFX_ = v;
  }
  SyncVolume();
}

float AudioManager::VolumeMusic() {
  ProfileClass* p = Profile();
  return p ? p->MusicVolume : fallbackMusic_;
}

void AudioManager::set_VolumeMusic(float v) {
  if (ProfileClass* p = Profile()) {
    p->MusicVolume = v;
  } else {
    fallbackMusic_ = v;
  }
  // The new volume must be stored before this call, which reads it back through VolumeMusic.
  ChangeVolumeMusic(highMusic);
  SyncVolume();
}

float AudioManager::VolumeVoice() {
  ProfileClass* p = Profile();
  return p ? p->VoiceVolume : fallbackVoice_;
}

void AudioManager::set_VolumeVoice(float v) {
  if (ProfileClass* p = Profile()) {
    p->VoiceVolume = v;
  } else {
    fallbackVoice_ = v;
  }
}

void AudioManager::SyncVolume() {
  DropDeadSources();
  const float v = VolumeSFX();
  for (auto& r : ASs) r->set_volume(v);
  // The index moves on only when an entry is kept, since erasing shifts the next one into the same
  // place.
  for (size_t i = 0; i < IndependentPlayers.size();) {
    auto p = IndependentPlayers[i].lock();
    if (!p || !*p) {
      IndependentPlayers.erase(IndependentPlayers.begin() + static_cast<long>(i));
      continue;
    }
    (*p)->SyncVolume();
    ++i;
  }
}

// ---------------------------------------------------------------- music

RoutineHandle AudioManager::FadeMusic(int which, float target, bool fadeOut) {
  Source* s = (which == 1 ? musicAS_1 : musicAS_2).get();
  if (!s) return {};
  musicFadingOut_[which - 1] = fadeOut;
  // The fade can outlive the manager or the source, so the callback holds a Ref and looks both up
  // again when it runs.
  Ref<AudioManager> self(this);
  auto end = [self, which, fadeOut] {
    AudioManager* m = self.get();
    if (!m) return;
    (which == 1 ? m->musicFade_1 : m->musicFade_2) = {};
    Source* src = (which == 1 ? m->musicAS_1 : m->musicAS_2).get();
    if (!src) return;
    if (fadeOut) {
      src->Stop();
      src->set_clip(nullptr);
    } else {
      // Uses the level current at the end and not the fade's target: if the level drops from 0.8
      // to 0.2 during a cross-fade, the incoming track ends at 0.2.
      src->set_volume(m->volumeMusicNow);
    }
  };
  // The callback may run inside this call, before the caller stores the handle. Returning an empty
  // handle then keeps a finished fade from looking like a stopped one.
  RoutineHandle h = Tween::LerpVolume(s, target, Music.changeDuration, true, end);
  // A fade that ended inside the call has already cleared its handle.
  return h.done() ? RoutineHandle{} : h;
}

// Does for a stopped fade what its end callback would have done. Fades that ended normally have an
// empty handle and are skipped, as are those still running.
void AudioManager::SettleStoppedFades() {
  for (int which = 1; which <= 2; ++which) {
    RoutineHandle& slot = which == 1 ? musicFade_1 : musicFade_2;
    // A handle still set on a routine that is over: stopped before its end ran.
    if (!slot.valid() || !slot.done()) continue;
    slot = {};
    Source* src = (which == 1 ? musicAS_1 : musicAS_2).get();
    if (!src) continue;
    if (musicFadingOut_[which - 1]) {
      src->Stop();
      src->set_clip(nullptr);
    } else {
      src->set_volume(volumeMusicNow);
    }
  }
}

void AudioManager::ChangeVolumeMusic(bool high) {
  // Must come first: a leftover handle of a stopped fade would still be valid and make the check
  // below return early.
  SettleStoppedFades();
  highMusic = high;
  const float music = VolumeMusic();
  // With a music volume of 0.8, high gives 0.8 and low gives 0.2.
  volumeMusicNow = high ? music : music / static_cast<float>(DeviderVolumeMusic);
  // While source 1 fades, its fade-in (or the fade-in of source 2 running beside it)
  // applies the new level when it ends.
  if (musicFade_1.valid()) return;
  Source* two = musicAS_2.get();
  // Source 1 is also the choice when neither plays, as in Init, so the level is set before any
  // track starts.
  const int which = two && two->isPlaying() ? 2 : 1;
  RoutineHandle& slot = which == 1 ? musicFade_1 : musicFade_2;
  Tween::StopTween(slot);  // an older level fade of the same source gives way
  slot = {};
  RoutineHandle h = FadeMusic(which, volumeMusicNow, false);
  (which == 1 ? musicFade_1 : musicFade_2) = h;
}

void AudioManager::ChangeMusic(const AudioClipPtr& clip) {
  if (!clip) return;
  SettleStoppedFades();
  // Both old fades must end here, or they would go on writing the volumes of sources that now get
  // new roles.
  Tween::StopTween(musicFade_1);
  Tween::StopTween(musicFade_2);
  musicFade_1 = {};
  musicFade_2 = {};
  Source* one = musicAS_1.get();
  Source* two = musicAS_2.get();
  if (!one || !two) {
    platform::Log::Error("AudioManager.ChangeMusic: a music source is gone; no music");
    return;
  }
  // A finished fade-out stops its source, so isPlaying shows which one carries the track. If
  // source 2 plays, 1 comes in and 3 - 1 = 2 goes out; otherwise 2 comes in. In the middle of a
  // cross-fade both play, so source 1 takes the new clip and source 2 fades out.
  const int in = two->isPlaying() ? 1 : 2;
  const int out = 3 - in;
  Source* incoming = in == 1 ? one : two;
  incoming->set_clip(clip);
  incoming->Play();
  RoutineHandle fadeIn = FadeMusic(in, volumeMusicNow, false);
  RoutineHandle fadeOut = FadeMusic(out, 0.f, true);
  (in == 1 ? musicFade_1 : musicFade_2) = fadeIn;
  (out == 1 ? musicFade_1 : musicFade_2) = fadeOut;
}

void AudioManager::StopMusic() {
  if (Source* s = musicAS_1.get()) s->Stop();
  if (Source* s = musicAS_2.get()) s->Stop();
}

// ---------------------------------------------------------------- pool

void AudioManager::DropDeadSources() {
  ASs.erase(std::remove_if(ASs.begin(), ASs.end(), [](const Ref<Source>& r) { return !r; }), ASs.end());
}

// Brings a source back under the manager, so that it no longer dies with the object it was played
// on.
void AudioManager::Adopt(Source& s) {
  s.transform()->SetParent(transform(), false);
}

Source* AudioManager::AddNew() {
  // The number is the pool size before the caller appends: with three pooled sources the new one
  // is "AS_3", matching its index.
  platform::GameObject* go = platform::GameObject::Create("AS_" + std::to_string(ASs.size()), transform());
  go->transform()->set_localPosition({0, 0, 0});
  Source* s = go->AddComponent<Source>();
  s->set_loop(false);
  s->set_playOnAwake(false);
  s->set_spatialBlend(0.f);
  s->set_volume(0.f);
  return s;
}

Source* AudioManager::GetAS() {
  DropDeadSources();
  for (auto& r : ASs)
    if (!r->isPlaying()) return r.get();
  // The pool grows only when every source is busy, so its size follows the largest number of
  // sounds played at once.
  Source* s = AddNew();
  ASs.emplace_back(s);
  return s;
}

Source* AudioManager::Play(const AudioClipPtr& clip, float volume, platform::Transform* parent) {
  Source* s = GetAS();
  // A reused source still has its last user's settings, so loop, blend, parent, position, volume
  // and clip are all set again before it plays.
  s->set_loop(false);
  s->set_spatialBlend(parent ? 1.f : 0.f);
  s->transform()->SetParent(parent ? parent : transform(), false);
  s->transform()->set_localPosition({0, 0, 0});
  // A level of 1.5 counts as 1, so with an effects volume of 0.6 the source plays at 0.6.
  s->set_volume(std::clamp(volume, 0.f, 1.f) * VolumeSFX());
  s->set_clip(clip);
  s->Play();
  return s;
}

Source* AudioManager::PlayLoop(const AudioClipPtr& clip, float volume, platform::Transform* parent,
                               const std::string& /*name*/) {
  Source* s = Play(clip, volume, parent);
  // Set after Play, which turns looping off.
  s->set_loop(true);
  return s;
}

void AudioManager::StopLoop(Source* source) {
  if (!source) return;
  Adopt(*source);
  source->set_loop(false);
  // Without its clip, the source no longer matches in AudioClipPlayer::Play, which compares clips
  // before stopping one.
  source->set_clip(nullptr);
  source->Stop();
}

void AudioManager::StopLoop(const std::string& name) {
  if (name.empty()) return;
  DropDeadSources();
  for (auto& r : ASs) {
    if (r->loop() && r->isPlaying() && r->gameObject()->name == name) {
      Adopt(*r);
      r->Stop();
      return;
    }
  }
}

void AudioManager::StopAllLoop(bool exceptMusic) {
  DropDeadSources();
  for (auto& r : ASs) {
    if (r->loop() && r->isPlaying()) {
      Adopt(*r);
      // The loop flag can stay on, because Play clears it before the source is used again.
      r->Stop();
    }
  }
  // The music sources are not in the pool, so the loop above did not reach them.
  if (!exceptMusic) StopMusic();
}

void AudioManager::StopAllSound(bool exceptMusic) {
  DropDeadSources();
  for (auto& r : ASs) {
    Adopt(*r);
    r->Stop();
  }
  if (!exceptMusic) StopMusic();
}

void AudioManager::Reset() {
  DropDeadSources();
  for (size_t i = 0; i < ASs.size(); ++i) {
    Source* s = ASs[i].get();
    // Dropped sources leave gaps in the numbering; "AS_0" and "AS_2" become "AS_0" and "AS_1"
    // again.
    s->gameObject()->name = "AS_" + std::to_string(i);
    s->Stop();
    Adopt(*s);
    s->set_loop(false);
  }
}

void AudioManager::MuteAll(bool value) {
  // This covers the pool and the loop below the registered players; music is muted separately
  // through MuteMusic.
  MuteSound(value);
  for (size_t i = 0; i < IndependentPlayers.size();) {
    auto p = IndependentPlayers[i].lock();
    if (!p || !*p) {
      IndependentPlayers.erase(IndependentPlayers.begin() + static_cast<long>(i));
      continue;
    }
    if (Source* s = (*p)->audioSource.get()) s->set_mute(value);
    ++i;
  }
}

void AudioManager::MuteMusic(bool value) {
  if (Source* s = musicAS_1.get()) s->set_mute(value);
  if (Source* s = musicAS_2.get()) s->set_mute(value);
}

void AudioManager::MuteSound(bool value) {
  DropDeadSources();
  for (auto& r : ASs) r->set_mute(value);
}

void AudioManager::SyncIndependentMusicAS(Source* source) {
  // Takes the full music volume, not the lowered volumeMusicNow.
  if (source) source->set_volume(VolumeMusic());
}

void AudioManager::SyncIndependentSFXAS(Source* source) {
  if (source) source->set_volume(VolumeSFX());
}

// ---------------------------------------------------------------- lifecycle

void AudioManager::Update() {
  // Checked each frame because other code can stop the tweens at any time without telling the
  // manager.
  SettleStoppedFades();
}

void AudioManager::OnApplicationQuit() {
  platform::Destroy(gameObject());
}

}  // namespace game
