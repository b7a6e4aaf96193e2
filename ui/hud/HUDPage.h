/*
 * Declares the HUD page and the panels it is made of, each panel a nested class held by value in
 * the page. A panel groups its scene references, its run-time state and the calls that show, feed
 * or hide it. Panels that follow a clock or a moving target declare their own `Update`, while
 * steps that wait are declared as routines. Where a panel has to reach the page it keeps a plain
 * `hud` pointer. Classes with a `Fields` template name their configurable members to a visitor,
 * and members left out of it are run-time state.
 */
#pragma once
// The in-game HUD: the full page over a run. Gameplay feeds its readouts (speed, distance,
// difficulty, play time, health, the record line) and its panels; the HUD writes back only
// the local bike's throttle (`inputAcceleration`) and steering (`dirValue`), besides a few
// bike and game-manager calls (wheelie, brake, pause, camera).
//
// Controls: the Button scheme has left and right arrow areas (a finger on one steers fully
// to that side); the Simple scheme has one drag area (a finger down holds the throttle,
// its sideways drag steers); the Gyro scheme has no control on screen (the bike reads the
// tilt itself). In every scheme the keyboard works the same controls: Up holds the
// throttle, Down is the special brake, Left/Right are the arrow areas.
//
// Code: HUDPage.cpp (page, readouts, controls), HUDRacePanels.cpp (race intro, continue
// offer, quick-play result), HUDRunPanels.cpp (boss timer, collect counter, tutorials),
// HUDRank.cpp (rank badge, floating health bar, online texts).
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/framework/PagesEnum.h"
#include "ui/framework/UIPage.h"

namespace game {

// Declarations are enough for these five types, since the header only refers to them through
// pointers, references and `Ref`. A source file that reads their members has to include the full
// definitions itself.
struct Chapter;

class EnemyController;
class GameRaceGroup;
class Health;
struct MatchBase;

// The class passes itself to its base template, so the base code is built for this exact page
// type. The nested panels point back to the page, so copying a page would leave the copied panels
// pointing at the first one.
class HUDPage : public UIPage<HUDPage> {
 public:
  // `inline` lets the string be defined in the header and still be one object across every source
  // file that includes it.
  static inline const std::string PageAddress = "HUD";

  // ------------------------------------------------------------ rank badge
  class MiniMap {
   public:
    // One rival with its own indicator object. The two references travel together, so an entry
    // removed from `enemies` takes the link between them along.
    struct EnemyClass {
      platform::Ref<EnemyController> controller;
      platform::Ref<platform::GameObject> indicator;
    };
    bool hideMiniMapIcon = true;
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::RectTransform> rootIndicators;
    platform::Prefab playerIconTemplate, enemyIconTemplate;
    float maxHeight = 300.f;
    platform::Ref<platform::Text> myrank;
    platform::Ref<platform::Image> myrankFrame;
    platform::Ref<platform::Animator> myrankFrameAnimator;
    // Green, yellow and red at full alpha. Channels run from 0 to 1, so the yellow is 8-bit 255,
    // 235, 4: 235 / 255 = 0.92156863 and 4 / 255 = 0.015686275. They are only defaults, as all
    // three are named in `Fields`.
    platform::Color colorFirst{0.f, 1.f, 0.f, 1.f};
    platform::Color colorSecond{1.f, 0.92156863f, 0.015686275f, 1.f};
    platform::Color colorLast{1.f, 0.f, 0.f, 1.f};
    platform::Ref<platform::Image> finalRankImg;
    platform::Ref<platform::Text> finalRankTxt;
    platform::Ref<platform::Transform> PlayerPos;
    platform::Ref<platform::RectTransform> PlayerIconTr;
    platform::Ref<GameRaceGroup> gameRaceGroup;
    bool hasMatch = false;  // currentMatch holds a match (of the last race shown)
    // This and the rank below mean something only while `hasMatch` is true; a 0 in them with the
    // flag off is just the starting value. `MatchBase` is incomplete here, so a whole match could
    // not be a member by value.
    int currentMatchType = 0;
    int currentMatchRankWin = 0;
    std::vector<EnemyClass> enemies;
    std::vector<platform::Ref<platform::Transform>> enemiesTransform;
    int rankCurrent = 0;
    int prevRank = 0;
    bool isShow = false;

    // The badge has no member for the page, so whatever later calls such as `Update` need from it
    // must be stored in the badge's own members during this call.
    void Init(HUDPage& hud);
    void Update();
    // Being const, it cannot write `rankCurrent` or `prevRank`; it hands the rank back and storing
    // it is up to the caller.
    int CheckRank() const;
    void Show();
    void Hide();
    void AddEnemy(EnemyController* rival);
    void SetFinalRank();
    void ClearGame();

    // Each member is passed by name and as an lvalue, so one list can serve a visitor that reads
    // and one that writes. The rival lists, the match data and the ranks are left out because they
    // belong to a single race.
    template <class V>
    void Fields(V& v) {
      v("hideMiniMapIcon", hideMiniMapIcon);
      v("root", root);
      v("rootIndicators", rootIndicators);
      v("playerIconTemplate", playerIconTemplate);
      v("enemyIconTemplate", enemyIconTemplate);
      v("maxHeight", maxHeight);
      v("myrank", myrank);
      v("myrankFrame", myrankFrame);
      v("myrankFrameAnimator", myrankFrameAnimator);
      v("colorFirst", colorFirst);
      v("colorSecond", colorSecond);
      v("colorLast", colorLast);
      v("finalRankImg", finalRankImg);
      v("finalRankTxt", finalRankTxt);
    }

   private:
    // Takes the match by reference, but the badge has only a flag and two ints for it, so no
    // pointer to the caller's match stays in these members.
    void StoreMatch(const MatchBase& match);
  };

  // ------------------------------------------------------------ floating health bar
  class HealthBar {
   public:
    platform::Ref<platform::Transform> Target;  // weak: reads as gone once its object is
    platform::Ref<platform::Transform> previousTarget;
    platform::Ref<platform::RectTransform> barRect;
    platform::Ref<platform::Slider> slider;
    float offsetPercent = 20.f;
    bool show = false;
    float hideTimer = 0.f;

    void Init();
    // The class stores the target as a `Transform`, with no member for the `Health` pointer or the
    // maximum. Later health changes therefore need another `Show` call to arrive with fresh
    // numbers; `Update` has no stored health to read.
    void Show(Health* target, float maxDefaultHealth, float time);
    void Hide();
    void Update();

    // Only the slider and the offset are configured. `barRect` is missing from the list, so it
    // must be filled in by code before the bar can be placed.
    template <class V>
    void Fields(V& v) {
      v("slider", slider);
      v("offsetPercent", offsetPercent);
    }

   private:
    void Position();
  };

  // ------------------------------------------------------------ online waiting-room texts
  class Multiplayer {
   public:
    platform::Ref<platform::GameObject> rootMultiplayer;
    platform::Ref<platform::Text> textCounter;
    platform::Ref<platform::Animator> textCounterAnimator;
    bool counterStarted = false;
    int lastCounter = 0;
    float counter = 0.f;
    platform::Ref<platform::Text> textTimer;
    std::string textTimerDefault;
    bool TimerStarted = false;
    int lastTimer = 0;
    float timer = 0.f;
    // White until code assigns another colour. It is not in `Fields`, and neither is
    // `textTimerDefault`, so neither default can come from the visitor.
    platform::Color textDefaultTimerColor{1.f, 1.f, 1.f, 1.f};
    platform::Ref<platform::Text> textUsersInRoomMatchMaking, textCheckConnection, textGameReady;
    bool ChekingConnectionStarted = false;

    void Reset();
    void ShowCheckConnection();
    void ShowTimer(int time, bool intro);
    void UpdateMatchMakingTime(int time);
    void set_UsersInRoomMatchMaking(const std::string& value);
    void set_GameReady(bool value);
    // The parameter has the same name as the member `counter`. A definition that keeps the name
    // must write `this->counter` to reach the member, or it would only change its own argument.
    void ShowStartGameCountDown(float counter);
    void Update();

    template <class V>
    void Fields(V& v) {
      v("rootMultiplayer", rootMultiplayer);
      v("textCounter", textCounter);
      v("textCounterAnimator", textCounterAnimator);
      v("textTimer", textTimer);
      v("textUsersInRoomMatchMaking", textUsersInRoomMatchMaking);
      v("textCheckConnection", textCheckConnection);
      v("textGameReady", textGameReady);
    }
  };

  // ------------------------------------------------------------ race intro
  class RaceInfo {
   public:
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Text> Title, Decription, Prize;
    platform::Ref<platform::Image> ICON, chapterIcon;
    platform::Ref<platform::Slider> progress;
    platform::Ref<platform::GameObject> swipeGuide;
    platform::Ref<platform::Text> swipeGuideTxt;
    platform::Ref<platform::Button> motorMenu, characterMenu, weaponMenu;
    platform::Ref<platform::Text> motorMenuTxt, characterMenuTxt, weaponMenuTxt;
    int showGarageButtonCounter = 0;
    // Not owned, and null until it is assigned. The panel sits inside the page by value, so a
    // pointer to that page stays valid for the panel's whole life.
    HUDPage* hud = nullptr;
    std::string title, prize;
    float SliderPercent = 0.f;
    float delayStartTime = 1.f;
    float showPopupTime = 4.f;
    // Starts equal to `showPopupTime`, but only that one is named in `Fields`. If the visitor sets
    // `showPopupTime` to 6, this stays at 4 until code copies the new value over.
    float defaultshowPopupTime = 4.f;

    void Init(HUDPage& owner);
    // Calling this also stops the race, so every way out of the panel has to end in `Hide` or
    // `ReleaseStart`, or the race would stay frozen. A wait placed in between must not be counted
    // in the race's own time, which stands still there.
    void SetInfo(int levelValue, const std::string& typeName, int prizeValue, const std::string& descript,
                 const std::string& icon, float sliderPercent, const std::string& chaptericon);
    void ShowTouchGuide();
    // The panel hidden and the race let go (the HUD's hide).
    void Hide();
    // The race waits, its time stopped, from SetInfo until the start count-down says "Start":
    // the panel covers the road, so nothing may move or hit the bike under it.
    void ReleaseStart();

    template <class V>
    void Fields(V& v) {
      v("root", root);
      v("Title", Title);
      v("Decription", Decription);
      v("Prize", Prize);
      v("ICON", ICON);
      v("chapterIcon", chapterIcon);
      v("progress", progress);
      v("swipeGuide", swipeGuide);
      v("swipeGuideTxt", swipeGuideTxt);
      v("motorMenu", motorMenu);
      v("characterMenu", characterMenu);
      v("weaponMenu", weaponMenu);
      v("showGarageButtonCounter", showGarageButtonCounter);
      v("delayStartTime", delayStartTime);
      v("showPopupTime", showPopupTime);
    }

   private:
    platform::Routine ShowRoutine();
    platform::Routine FillRoutine();
    platform::Routine CloseRoutine();
    void OpenStore(PagesEnum page);
  };

  // ------------------------------------------------------------ continue offer
  class ContinueClass {
   public:
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Button> btn;
    // The configured length of the offer, kept apart from the running `whileTimer` so that a
    // count-down can start again from the same number.
    int ContinueTimer = 5;
    platform::Ref<platform::Text> Timer, Title, priceText;
    std::string defaultPriceText;
    int priceValue = 0, currentRank = 0, currentReward = 0;
    bool isShowing = false;
    // Kept as a member so that a later call can still reach the count-down after the call that
    // started it has returned.
    platform::RoutineHandle countDown;
    float whileTimer = 0.f;
    HUDPage* hud = nullptr;

    void Init(HUDPage& owner);
    // All three arguments are ints, so swapped ones compile without a word. For example,
    // `StartContinue(50, 3, 200)` means price 50, rank 3 and reward 200.
    void StartContinue(int price, int rank, int reward);
    void Continue();
    void Hide();

    template <class V>
    void Fields(V& v) {
      v("root", root);
      v("btn", btn);
      v("ContinueTimer", ContinueTimer);
      v("Timer", Timer);
      v("Title", Title);
      v("priceText", priceText);
    }

   private:
    platform::Routine CountDown();
  };

  // ------------------------------------------------------------ quick-play result
  class FastResultPopup {
   public:
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Text> desc, descBack, HeaderTxt;
    platform::Ref<platform::Image> HeaderBack;
    platform::Ref<platform::Button> next, retry;
    platform::Ref<platform::Text> nextBtnTxt, retryBtnTxt;
    platform::Ref<platform::GameObject> reward;
    platform::Ref<platform::Text> rewardTxt;
    int rewardCurrentValue = 0;
    HUDPage* hud = nullptr;

    void Init(HUDPage& owner);
    // `rewardValue` is a plain number for the panel, while the chapter and weapon prizes take the
    // separate path through `PrizeRoutine`, which receives only `win`.
    void Show(bool win, int rewardValue);
    void nextButton();
    // A store opened as the stage of a reward (PagesEnum number of the store).
    void RewardStage(PagesEnum page);

    template <class V>
    void Fields(V& v) {
      v("root", root);
      v("desc", desc);
      v("descBack", descBack);
      v("HeaderTxt", HeaderTxt);
      v("HeaderBack", HeaderBack);
      v("next", next);
      v("retry", retry);
      v("nextBtnTxt", nextBtnTxt);
      v("retryBtnTxt", retryBtnTxt);
      v("reward", reward);
      v("rewardTxt", rewardTxt);
    }

   private:
    // The chapter's reward and the level's new weapon, each on its store stage, or the panel.
    platform::Routine PrizeRoutine(bool win);
    // Hand the chapter's rider or motorbike (bought, selected, its variant) or the level's
    // weapon to the player and open its unlock dialog; false when the catalogue has none.
    bool GiveChapterRider(const Chapter& chapter);
    // Both chapter calls report through their result whether a prize was found, so a caller has to
    // check it before counting on an unlock dialog being open.
    bool GiveChapterMotor(const Chapter& chapter);
    // Takes an id instead of a chapter because the weapon belongs to the level. It returns
    // nothing, so its caller gets no answer about the catalogue as it does from the two calls
    // above.
    void GiveWeapon(int weaponId);
    platform::Routine AutoNext();
  };

  // ------------------------------------------------------------ boss count-down
  class BosTimer {
   public:
    bool bosTimeStarted = false;
    // The limit arrives in whole seconds, but the clock is a float so that it can lose a fraction
    // of a second per frame: 30 less a 0.016 frame leaves 29.984, which an int would cut to 29.
    float bosTimer = 0.f;
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Text> textBossTimer, textBossTitle;
    // Runs well after `StartBosTimer` has returned, one second past the time-out, so whatever it
    // captures must still be alive then. Calling an empty `std::function` throws, so it needs a
    // target or a check before the call.
    std::function<void()> failedAction;
    // Alpha 0 means fully transparent. It is not in `Fields`, so code has to assign a real colour
    // before any text is set back to this one, or that text would vanish.
    platform::Color defaultColor{0.f, 0.f, 0.f, 0.f};
    // There is no `Init` here that takes the page, unlike in the race intro, so this pointer has
    // to be assigned directly before code that goes through it runs.
    HUDPage* hud = nullptr;
    bool timedOut = false;  // "TimeOut" stands; the failure runs one second later
    bool failSoundPlayed = false;

    void StartBosTimer(int timeInSecond, std::function<void()> failedAction);
    void Update();
    void Hide();

    template <class V>
    void Fields(V& v) {
      v("root", root);
      v("textBossTimer", textBossTimer);
      v("textBossTitle", textBossTitle);
    }

   private:
    platform::Routine ShowDelayed();
  };

  // ------------------------------------------------------------ collect counter
  class CollectItem {
   public:
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Text> collectedItemsTxt, collectedItemsTitleTxt;
    // The same rule as for the boss timer's colour: transparent until assigned by code, and out of
    // the visitor's reach.
    platform::Color defaultColor{0.f, 0.f, 0.f, 0.f};
    HUDPage* hud = nullptr;

    void Show(bool reset);
    void set_CollectedItems(int value);
    void Hide();

    template <class V>
    void Fields(V& v) {
      v("root", root);
      v("collectedItemsTxt", collectedItemsTxt);
      v("collectedItemsTitleTxt", collectedItemsTitleTxt);
    }

   private:
    platform::Routine ShowDelayed();
  };

  // ------------------------------------------------------------ in-run tutorials
  class Tutorial {
   public:
    // Both flags start false and live only in this object, as the class has no `Fields`. Nothing
    // in them outlasts the page by itself.
    bool shieldTutorialIntro = false;
    bool shieldTutorialDouble = false;
    HUDPage* hud = nullptr;

    void ShowControllerIntro();
    void ShowWheeleTechnique();
    void ShowWHitEnemyTechnique();
    void ShowShieldTutorial();
    void ShowShieldDoubleTutorial();

   private:
    platform::Routine ControllerIntro();
    platform::Routine WheeleTechnique();
    platform::Routine WHitEnemyTechnique();
  };

  // ------------------------------------------------------------ fields
  platform::Ref<platform::GameObject> speedPanel, healthPanel;
  platform::Ref<platform::Text> speedTxt, distanceTxt, difficultyTxt, gameTimeTxt;
  platform::Ref<platform::Text> oldRecordTxt;
  platform::Ref<platform::Image> healthbarImg;
  platform::Ref<platform::GameObject> healthBloodFX;
  platform::Ref<platform::Button> pauseGameBtn, cameraChange;
  platform::Ref<platform::Button> specialMovement;
  platform::Ref<platform::Animator> specialMovementAnimator;
  platform::Ref<platform::Text> specialMoveCountTXT;
  int specialMoveCount = 0;
  platform::Ref<platform::Button> specialBrake;
  platform::Ref<platform::GameObject> defaultController;
  platform::Ref<platform::PointerEvents> leftArrowTrigger, rightArrowTrigger;
  platform::Ref<platform::GameObject> simpleController;
  platform::Ref<platform::PointerEvents> simpleCtrlEvent;
  platform::Ref<platform::RectTransform> simpleCtrlRect, simpleHandleRect;
  platform::AnimationCurve simpleHandCurve;
  platform::Vector2 simpleCtrlInitPos{0.f, 0.f};
  bool simpleCtrlEntered = false;
  float simpleUILength = 0.f;
  float dragLength = 0.f;
  float doubleClickTimer = 0.f;
  platform::Ref<platform::GameObject> dailyQuestRoot;
  platform::Ref<platform::Text> dailyQuestTtitle, dailyQuestDone;
  platform::Ref<platform::Text> chapterLevelTitle;
  // Held by the page and not by the result popup, so popup code can reach it only through its
  // `hud` pointer.
  platform::RoutineHandle autoNext;

  // Held by value, so the panels are built and destroyed with the page and need no null check of
  // their own. The scene objects they refer to are separate and can be absent.
  HealthBar healthBar;
  MiniMap miniMap;
  Multiplayer multiplayer;
  ContinueClass continuePannel;
  RaceInfo raceInfo;
  BosTimer bossFight;
  CollectItem collectItem;
  FastResultPopup fastResultPopup;
  Tutorial tutorial;

  // ------------------------------------------------------------ readouts (gameplay writes)
  void set_Speed(int value);
  void set_Distance(float value);
  void set_Difficulty(int value);
  void set_GameTime(int value);
  void set_Health(float value);
  void SetOldRecord(float value);
  void NewRecord();
  void HideOldRecord();
  void SpecialMovementBtnAdd(int count);
  void EnableSpecialBrakeBtn(bool value);
  void PauseBtnInteractable(bool enable);
  void DailyQueUpdate(const std::string& title, const std::string& done);
  void DailyQuestPrize();
  void DailyQuestHide();
  void SetController(int type);
  void PauseProcces();
  void CameraChange();
  void ShowChapterTitle(const std::string& title);
  void ShowDistanceHUD(bool value);
  void ShowSpeedHUD(bool value);
  void ShowHealthHUD(bool value);
  void ShowMultiplayerGameCounter();
  // Returns its argument unchanged, so a speed of 120 shows as 120. Callers that go through it
  // share one place where the shown speed could be made to differ from the real one.
  static float GetFakeVisualSpeed(float x) { return x; }
  static int ctrlSimpleMaxLength();

  // ------------------------------------------------------------ controls
  void SetSimpleCtrlActive(bool active, const platform::Vector2& position);
  void SetSimpleCtrlDrag(const platform::Vector2& position);
  // Takes a number and not a pointer position, so the handle can also be moved when no finger is
  // on the drag area.
  void SetSimpleCtrlHandle(float input);
  void SpecialMoveMent();
  void SpecialBrake();

  // ------------------------------------------------------------ page
  PagesEnum Page() const override { return PagesEnum::HUD; }
  void Show() override;
  void Hide() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // `PageFields` adds the members of the base page first; dropping it would hide them from the
  // visitor. The strings are the keys a visitor sees, so their odd spellings have to stay even if
  // a member is renamed, or data stored under the old key would no longer match.
  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("speedPanel", speedPanel);
    v("healthPanel", healthPanel);
    v("speedTxt", speedTxt);
    v("distanceTxt", distanceTxt);
    v("difficultyTxt", difficultyTxt);
    v("gameTimeTxt", gameTimeTxt);
    v("oldRecordTxt", oldRecordTxt);
    v("healthbarImg", healthbarImg);
    v("healthBloodFX", healthBloodFX);
    v("pauseGameBtn", pauseGameBtn);
    v("cameraChange", cameraChange);
    v("specialMovement", specialMovement);
    v("specialMovementAnimator", specialMovementAnimator);
    v("specialMoveCountTXT", specialMoveCountTXT);
    v("specialBrake", specialBrake);
    v("defaultController", defaultController);
    v("leftArrowTrigger", leftArrowTrigger);
    v("rightArrowTrigger", rightArrowTrigger);
    v("simpleController", simpleController);
    v("simpleCtrlEvent", simpleCtrlEvent);
    v("simpleCtrlRect", simpleCtrlRect);
    v("simpleHandleRect", simpleHandleRect);
    v("simpleHandCurve", simpleHandCurve);
    v("dailyQuestRoot", dailyQuestRoot);
    v("dailyQuestTtitle", dailyQuestTtitle);
    v("dailyQuestDone", dailyQuestDone);
    v("chapterLevelTitle", chapterLevelTitle);
    // From here on whole panels are passed, and a visitor reaches their members through each
    // panel's own `Fields`. `tutorial` is absent since it has none; giving it a configurable
    // member takes both a `Fields` there and an entry here.
    v("healthBar", healthBar);
    v("miniMap", miniMap);
    v("multiplayer", multiplayer);
    v("continuePannel", continuePannel);
    v("raceInfo", raceInfo);
    v("bossFight", bossFight);
    v("collectItem", collectItem);
    v("fastResultPopup", fastResultPopup);
  }

 private:
  void BindControls();
  void KeyboardControls();
  // State of the held keys, kept apart from the touch state such as `simpleCtrlEntered`, so the
  // two inputs can be told apart although they work the same controls.
  bool keyThrottle_ = false, keyLeft_ = false, keyRight_ = false;
  bool started_ = false;
};

}  // namespace game
