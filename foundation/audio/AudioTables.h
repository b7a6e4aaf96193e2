/*
 * Groups sound entries into plain data classes that a visitor can read or fill through their
 * Fields templates, and that game code uses through public members or short play methods. Effects
 * and voices are AudioClipPlayer entries that play themselves, while music is kept as bare clips
 * for the caller to play. An outer Fields hands a nested group to the visitor whole, so the
 * visitor must go on into the group's own Fields.
 */
#pragma once
// The authored sound tables of the audio manager: effects, online-race voices and music per
// game type and location. A random entry is the entry at an index drawn from the unseeded
// generator (sounds never take part in what online riders must agree on); an empty list
// plays nothing.
#include <string>
#include <vector>

#include "foundation/audio/AudioClipPlayer.h"
#include "platform/audio/AudioClip.h"

namespace game::audiodata {

using ClipList = std::vector<AudioClipPlayer>;

// A random entry of `list`, or null when it is empty.
AudioClipPlayer* RandomEntry(ClipList& list);
// A random clip of `list`, or null when it is empty.
platform::AudioClipPtr RandomClip(const std::vector<platform::AudioClipPtr>& list);

class SFXDataClass {
 public:
  // PlayClick switches on these values; a new one needs its own case there, or it plays nothing.
  enum class DefaultSFXEnum { Click = 0, ClickNext = 1, ClickBack = 2 };
  // Numbered apart from DefaultSFXEnum: Click is 1 here and 0 there, so a cast from that enum
  // would turn Click into None and ClickNext into Click. Map by name instead.
  enum class AudioClickEnum { None = 0, Click = 1, ClickFooter = 2, ClickSetting = 3 };
  enum class AudioPageTransitionEnum { Intro = 0, Outro = 1 };

  class PopUpClass {
   public:
    // Single entries, so no draw is made; PlayPopUpShow and its siblings in the outer class play
    // them.
    AudioClipPlayer show, hide, accept, reject;
    template <class V>
    void Fields(V& v) {
      // Members are passed by reference together with a name, so one template serves visitors that
      // read values and visitors that write them. The name is what a visitor can match stored data
      // by: keep it when renaming the member.
      v("show", show);
      v("hide", hide);
      v("accept", accept);
      v("reject", reject);
    }
  };

  class StatisticClass {
   public:
    // This group has no play methods: callers reach the entries through Statistic and play them
    // themselves.
    AudioClipPlayer show, hide, missionSuccess, missionFailed, xpEarnedCounter, getScore, starsGold,
        starsSilver, starsBoronz, applause, applauseSpecial, Fireworks, FireworksShort;
    template <class V>
    void Fields(V& v) {
      v("show", show);
      v("hide", hide);
      v("missionSuccess", missionSuccess);
      v("missionFailed", missionFailed);
      v("xpEarnedCounter", xpEarnedCounter);
      v("getScore", getScore);
      v("starsGold", starsGold);
      v("starsSilver", starsSilver);
      // The spelling is part of the name given to the visitor; data stored under it would no
      // longer match if it were changed here alone.
      v("starsBoronz", starsBoronz);
      v("applause", applause);
      v("applauseSpecial", applauseSpecial);
      v("Fireworks", Fireworks);
      v("FireworksShort", FireworksShort);
    }
  };

  class HudClass {
   public:
    AudioClipPlayer nitroCombo, overTakeCombo, slidingRampCombo, oilCharched, CountDown, CountDownEnd,
        CountDownOk;
    template <class V>
    void Fields(V& v) {
      v("nitroCombo", nitroCombo);
      v("overTakeCombo", overTakeCombo);
      v("slidingRampCombo", slidingRampCombo);
      v("oilCharched", oilCharched);
      v("CountDown", CountDown);
      v("CountDownEnd", CountDownEnd);
      v("CountDownOk", CountDownOk);
    }
  };

  class DestroyClass {
   public:
    // Each list holds interchangeable variants of one sound, and its play method draws one per
    // call. The destruction list here is separate from the one of the same name in the outer
    // class: PlayDestruction reads this one.
    ClipList explosionLight, explosionNormal, explosionHeavy, destruction;
    void PlayExplosionLight();
    void PlayExplosionNormal();
    void PlayExplosionHeavy();
    void PlayDestruction();
    template <class V>
    void Fields(V& v) {
      v("explosionLight", explosionLight);
      v("explosionNormal", explosionNormal);
      v("explosionHeavy", explosionHeavy);
      v("destruction", destruction);
    }
  };

  class TrafficCar {
   public:
    // The caller sets the strength of the horn or hit by the method it calls; the draw stays
    // within that one list.
    ClipList hornLight, hornMedium, hornHeavy, AccidentHitSmall, AccidentHitBig;
    void PlayHornLight();
    void PlayHornMedium();
    void PlayHornHeavy();
    void PlayAccidentHitSmall();
    void PlayAccidentHitBig();
    template <class V>
    void Fields(V& v) {
      v("hornLight", hornLight);
      v("hornMedium", hornMedium);
      v("hornHeavy", hornHeavy);
      v("AccidentHitSmall", AccidentHitSmall);
      v("AccidentHitBig", AccidentHitBig);
    }
  };

  class WheelOfFortuneClass {
   public:
    AudioClipPlayer rotating, end;
    template <class V>
    void Fields(V& v) {
      v("rotating", rotating);
      v("end", end);
    }
  };

  // Of these lists, click, clickNext, clickBack and notif have play methods in this class; for the
  // others callers can draw with RandomEntry. DefaultUIAudioSelector picks from defaultAudios by
  // position, so reordering or removing entries there changes what an authored index plays.
  ClipList defaultAudios, explosion, destruction, click, clickNext, clickBack, swipeItem, bought, notif,
      EnemyAccident, EnemyHit, EnemyHitAction, EnemyKickHitted, EnemyKickFail, PlayerHitMale, PlayerHitFemale,
      PlayerJumpingAirMale, PlayerJumpingLandMale, PlayerJumpingAirFemale, PlayerJumpingLandFemale,
      PlayerHitAttackMale, PlayerHitAttackFemale, LaughEnemy, LaughPlayerMale, LaughPlayerFemale,
      PlayerWheele, PlayerGear;
  AudioClipPlayer spendMoney, earnMoney, collectAllItems, cameraShutter;
  PopUpClass PopUp;
  StatisticClass Statistic;
  HudClass HudSFX;
  DestroyClass destroyFX;
  TrafficCar trafficCar;
  WheelOfFortuneClass WheelOfFortune;

  void PlayNotif();
  // ClickBack, ClickNext or Click; any other value plays nothing.
  void PlayClick(DefaultSFXEnum clickState);
  void PlaySpendMoney();
  void PlayEarnMoney();
  void PlayCollectAllItems();
  void PlayPopUpShow();
  void PlayPopUpHide();
  void PlayPopUpAccept();
  void PlayPopUpReject();
  // The names of the default clips, one per entry, empty where an entry has no clip.
  std::vector<std::string> defaultAudiosName() const;

  // A member left out here stays invisible to visitors and keeps its default when the table is
  // filled through them, so a new member needs its own line.
  template <class V>
  void Fields(V& v) {
    v("defaultAudios", defaultAudios);
    v("explosion", explosion);
    v("destruction", destruction);
    v("click", click);
    v("clickNext", clickNext);
    v("clickBack", clickBack);
    v("swipeItem", swipeItem);
    v("bought", bought);
    v("notif", notif);
    v("EnemyAccident", EnemyAccident);
    v("EnemyHit", EnemyHit);
    v("EnemyHitAction", EnemyHitAction);
    v("EnemyKickHitted", EnemyKickHitted);
    v("EnemyKickFail", EnemyKickFail);
    v("PlayerHitMale", PlayerHitMale);
    v("PlayerHitFemale", PlayerHitFemale);
    v("PlayerJumpingAirMale", PlayerJumpingAirMale);
    v("PlayerJumpingLandMale", PlayerJumpingLandMale);
    v("PlayerJumpingAirFemale", PlayerJumpingAirFemale);
    v("PlayerJumpingLandFemale", PlayerJumpingLandFemale);
    v("PlayerHitAttackMale", PlayerHitAttackMale);
    v("PlayerHitAttackFemale", PlayerHitAttackFemale);
    v("LaughEnemy", LaughEnemy);
    v("LaughPlayerMale", LaughPlayerMale);
    v("LaughPlayerFemale", LaughPlayerFemale);
    v("PlayerWheele", PlayerWheele);
    v("PlayerGear", PlayerGear);
    v("spendMoney", spendMoney);
    v("earnMoney", earnMoney);
    v("collectAllItems", collectAllItems);
    v("cameraShutter", cameraShutter);
    v("PopUp", PopUp);
    v("Statistic", Statistic);
    v("HudSFX", HudSFX);
    v("destroyFX", destroyFX);
    v("trafficCar", trafficCar);
    v("WheelOfFortune", WheelOfFortune);
  }
};

class MultiplayerDataClass {
 public:
  class TimerClass {
   public:
    // One entry per countdown step. The outer class plays each through its own method, so the
    // order and timing of the steps rest with the caller.
    AudioClipPlayer Number3, Number2, Number1, Start;
    template <class V>
    void Fields(V& v) {
      v("Number3", Number3);
      v("Number2", Number2);
      v("Number1", Number1);
      v("Start", Start);
    }
  };

  ClipList CheckConnectionClip, JoinedClip, PoorConnectionClip;
  TimerClass Timer;
  AudioClipPlayer UpdateMatchMakingClip;

  void PlayCheckConnection();
  void PlayJoined();
  void PlayPoorConnection();
  void PlayNumber3();
  void PlayNumber2();
  void PlayNumber1();
  void PlayStart();
  void PlayUpdateMatchMaking();

  template <class V>
  void Fields(V& v) {
    v("CheckConnectionClip", CheckConnectionClip);
    v("JoinedClip", JoinedClip);
    v("PoorConnectionClip", PoorConnectionClip);
    v("Timer", Timer);
    v("UpdateMatchMakingClip", UpdateMatchMakingClip);
  }
};

class MusicDataClass {
 public:
  using Clips = std::vector<platform::AudioClipPtr>;

  // Music of one game type per location; the ...Google lists serve the English edition.
  class EnvClass {
   public:
    // Each location has one list per edition. The getters choose between the two, so code that
    // reads a list directly skips the edition check.
    Clips city, desert, mountain, surfy;
    Clips cityGoogle, desertGoogle, mountainGoogle, surfyGoogle;
    platform::AudioClipPtr City() const;
    platform::AudioClipPtr Desert() const;
    platform::AudioClipPtr Mountain() const;
    platform::AudioClipPtr Surfy() const;
    template <class V>
    void Fields(V& v) {
      v("city", city);
      v("desert", desert);
      v("mountain", mountain);
      v("surfy", surfy);
      v("cityGoogle", cityGoogle);
      v("desertGoogle", desertGoogle);
      v("mountainGoogle", mountainGoogle);
      v("surfyGoogle", surfyGoogle);
    }
  };

  Clips mainMenu, matchMaking;
  // Same shape but separate lists: filling Race gives TimeTrial nothing.
  EnvClass Race, TimeTrial;
  float changeDuration = 1.f;  // cross-fade seconds

  // Each call draws again, so two calls may give different clips; keep the result when the same
  // clip is needed twice.
  platform::AudioClipPtr MainMenu() const { return RandomClip(mainMenu); }
  platform::AudioClipPtr MatchMaking() const { return RandomClip(matchMaking); }

  template <class V>
  void Fields(V& v) {
    v("mainMenu", mainMenu);
    v("matchMaking", matchMaking);
    v("Race", Race);
    v("TimeTrial", TimeTrial);
    v("changeDuration", changeDuration);
  }
};

}  // namespace game::audiodata
