#pragma once
// Plays every sound of the game but the bike's own engine: one-shot and looping effects on
// a pool of sound sources that grows on demand, and music on two sources that cross-fade
// when the track changes. Built on first use from "Managers/AudioManager" and kept across
// scene loads. Volumes are the profile's (player database); the fades are tweens.
//
// The music fades run on the tween runner, so stopping every tween (the game manager does
// at the end of a run) or losing the runner stops them too. The manager then settles the
// music itself: a source that was fading out stops, one fading in or changing level takes
// the music level, and the fade handles are cleared, so exactly one track plays on and
// later volume changes apply.
#include <string>
#include <vector>

#include "foundation/audio/AudioClipPlayer.h"
#include "foundation/audio/AudioSourcePlayer.h"
#include "foundation/audio/AudioTables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace game {

class ProfileClass;

class AudioManager : public platform::Behaviour {
 public:
  using SFXDataClass = audiodata::SFXDataClass;
  using MultiplayerDataClass = audiodata::MultiplayerDataClass;
  using MusicDataClass = audiodata::MusicDataClass;
  using Source = platform::AudioSource;

  static inline const std::string ResourceAddress = "Managers/AudioManager";
  static constexpr int DeviderVolumeMusic = 4;  // the low music level is a quarter
  static constexpr int DeviderVolumeSFX = 5;

  SFXDataClass SFX;
  MultiplayerDataClass Multiplayer;
  MusicDataClass Music;

  std::vector<platform::Ref<Source>> ASs;  // the effect pool, in creation order
  std::vector<AudioSourcePlayer::Handle> IndependentPlayers;
  platform::Ref<Source> musicAS_1, musicAS_2;
  platform::RoutineHandle musicFade_1, musicFade_2;  // set exactly while a fade of that source runs
  float volumeMusicNow = 1.f;
  bool highMusic = false;

  // Clip entries of the tables that have no clip, found when the manager was built.
  std::vector<std::string> contentErrors;

  // The live manager, built from the template (and Init) when none lives. Without a
  // template (logged) an empty manager plays nothing but still answers.
  static AudioManager* Instance();
  // The template's tables without building an object; cached. Tools only.
  static const AudioManager* InstanceEditor();
  // True in the English edition (the database's settings).
  static bool EnglishEdition();
  // A random clip of one of the effect tables, played at `at` (2D when null); nothing
  // without a manager or with an empty table.
  static void PlayRandomSFX(audiodata::ClipList SFXDataClass::*table, platform::Transform* at);

  void Init();

  float VolumeSFX();
  void set_VolumeSFX(float v);
  float VolumeMusic();
  void set_VolumeMusic(float v);
  float VolumeVoice();
  void set_VolumeVoice(float v);

  // Every pool source to the effects volume, then every registered player's own sync.
  void SyncVolume();
  // Full (true) or a quarter of the music volume, faded over the cross-fade time.
  void ChangeVolumeMusic(bool high);

  // The first idle pool source, or a new one appended to the pool.
  Source* GetAS();
  // A new source "AS_<pool count>" under the manager: 2D, silent, not looping; not pooled.
  Source* AddNew();

  // Plays `clip` once at clamp(volume) x the effects volume: 3D under `parent` when given,
  // else 2D under the manager. Returns the pool source used.
  Source* Play(const platform::AudioClipPtr& clip, float volume, platform::Transform* parent = nullptr);
  // As Play, looping. `name` is not used.
  Source* PlayLoop(const platform::AudioClipPtr& clip, float volume, platform::Transform* parent,
                   const std::string& name);

  // Cross-fades to `clip` over Music.changeDuration seconds of scaled time; no clip: nothing.
  void ChangeMusic(const platform::AudioClipPtr& clip);
  // Both music sources stop at once.
  void StopMusic();

  void StopLoop(Source* source);
  // The first looping, playing pool source named `name`; an empty name does nothing.
  void StopLoop(const std::string& name);
  void StopAllLoop(bool exceptMusic);
  void StopAllSound(bool exceptMusic);
  void Reset();
  void MuteAll(bool value);
  void MuteMusic(bool value);
  void MuteSound(bool value);
  void SyncIndependentMusicAS(Source* source);
  void SyncIndependentSFXAS(Source* source);

  // The tables' entries without a clip, as "SFX.click[0]" and the like.
  std::vector<std::string> MissingClips();

  void Update() override;
  void OnApplicationQuit() override;

  template <class V>
  void Fields(V& v) {
    v("SFX", SFX);
    v("Multiplayer", Multiplayer);
    v("Music", Music);
  }

 private:
  ProfileClass* Profile();
  // Pool sources destroyed with a parent they were attached to leave the pool.
  void DropDeadSources();
  void Adopt(Source& s);
  // Music fades stopped from outside (see the header comment).
  void SettleStoppedFades();
  platform::RoutineHandle FadeMusic(int which, float target, bool fadeOut);

  static inline platform::Ref<AudioManager> m_instance;
  static inline std::unique_ptr<AudioManager> m_instanceEditor;
  bool musicFadingOut_[2] = {false, false};
  bool askedDatabase_ = false;
  // Used only when there is no player database (logged once).
  float fallbackSFX_ = 1.f, fallbackMusic_ = 1.f, fallbackVoice_ = 1.f;
};

}  // namespace game
