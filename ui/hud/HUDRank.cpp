// The HUD's rank badge, floating health bar and online waiting-room texts.
#include <algorithm>
#include <cmath>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/sync/MultiPlayerManager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Resources.h"
#include "platform/core/TextCodec.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/hud/HUDPage.h"
#include "ui/hud/HudText.h"

namespace game {

using platform::Vector3;

namespace {

// Where a remote rider's bike is: its steering object, as the online race reads it.
platform::Transform* RemoteRiderTransform(MultiplayerPlayersController* rider) {
  // The steering object is preferred; a rider without one is measured by its own transform.
  if (!rider) return nullptr;
  if (game::PlayerControllerSmooth* steering = rider->PlayerControllerSmooth.get())
    return steering->transform();
  return rider->transform();
}

}  // namespace

// ================================================================ rank badge

void HUDPage::MiniMap::Init(HUDPage& hud) {
  // Without a strip or a template there is no icon. PlayerIconTr then stays empty and Update skips
  // it, while the ranking works as usual.
  if (platform::RectTransform* strip = rootIndicators.get(); strip && !playerIconTemplate.empty()) {
    if (platform::GameObject* icon =
            platform::Resources::Instantiate(playerIconTemplate, strip->transform())) {
      icon->transform()->set_localScale(Vector3(1.f, 1.f, 1.f));
      icon->transform()->set_localPosition(Vector3(0.f, 0.f, 0.f));
      icon->SetActive(!hideMiniMapIcon);
      PlayerIconTr.Reset(icon->GetComponent<platform::RectTransform>());
    }
  }
  (void)hud;
  // Kept to save the lookup. If there is no bike yet, CheckRank asks for the current one itself.
  if (PlayerManager* bike = PlayerManager::Instance()) PlayerPos.Reset(bike->transform());
}

// The rank is one more than the number of rivals at or beyond the player's z. With the player at
// 100 and rivals at 120, 100 and 80 the result is 3, because a tie counts for the rival. Without a
// player the rank is 1.
int HUDPage::MiniMap::CheckRank() const {
  PlayerManager* bike = PlayerManager::Instance();
  platform::Transform* player = PlayerPos ? PlayerPos.get() : (bike ? bike->transform() : nullptr);
  if (!player) return 1;
  const float z = player->position().z;
  int rank = 1;
  // Online riders come from the multiplayer registry, local rivals from the list AddEnemy fills.
  // Entries whose object is gone are not counted.
  if (Manager::MultiPlayerMode) {
    if (MultiPlayerManager* registry = MultiPlayerManager::Instance.get())
      for (const auto& [id, rider] : registry->PlayerControllers)
        if (platform::Transform* t = RemoteRiderTransform(rider.get()); t && t->position().z >= z) ++rank;
    return rank;
  }
  for (const auto& ref : enemiesTransform)
    if (platform::Transform* t = ref.get(); t && t->position().z >= z) ++rank;
  return rank;
}

// Copies the few values the badge needs, so that SetFinalRank can still judge the result without
// asking the race group again.
void HUDPage::MiniMap::StoreMatch(const MatchBase& match) {
  hasMatch = true;
  currentMatchType = static_cast<int>(match.type);
  currentMatchRankWin = match.rankWin;
}

void HUDPage::MiniMap::Update() {
  // The rank is refreshed on every 15th frame, about four times a second at 60 frames, and only
  // while the badge is shown.
  if (platform::Time::frameCount() % 15 != 0 || !isShow) return;
  GameRaceGroup* race = gameRaceGroup.get();
  Manager* manager = Manager::Instance();
  // Once the race is finished the rank is frozen, so the final badge shows the place held at the
  // last refresh.
  if (race && manager && manager->finishedGame) return;
  if (!hideMiniMapIcon && race) {
    if (platform::RectTransform* icon = PlayerIconTr.get())
      icon->transform()->set_localPosition(Vector3(0.f, race->GetPosInRoad(maxHeight, 0.f), 0.f));
    for (EnemyClass& e : enemies) {
      EnemyController* rival = e.controller.get();
      platform::GameObject* icon = e.indicator.get();
      // A rival may have been destroyed or may never have had an icon; its entry stays in the list
      // and is passed over.
      if (!rival || !icon) continue;
      const Vector3 p = rival->transform()->position();
      icon->transform()->set_localPosition(Vector3(p.x * 1.5f, race->GetPosInRoad(maxHeight, p.z), 0.f));
    }
  }
  // Online races always have a rank; elsewhere only Race matches do.
  if (!Manager::MultiPlayerMode && (!hasMatch || currentMatchType != static_cast<int>(matchType::Race)))
    return;
  rankCurrent = CheckRank();
  // Stopping here on an unchanged rank keeps the badge animation from restarting at every refresh.
  if (rankCurrent == prevRank) return;
  Show();
  if (platform::Text* t = myrank.get()) t->set_text(std::to_string(rankCurrent));
  platform::Color colour;
  if (race) {
    // With rankWin at 2, places 1 and 2 get colorFirst, 3 and 4 colorSecond, and 5 onwards
    // colorLast. The winning test comes first, so with rankWin at 5 a fifth place still gets
    // colorFirst. Without a race group only first place gets colorFirst.
    colour = rankCurrent <= currentMatchRankWin ? colorFirst : (rankCurrent > 4 ? colorLast : colorSecond);
  } else {
    colour = rankCurrent == 1 ? colorFirst : colorLast;
  }
  if (platform::Image* frame = myrankFrame.get()) frame->set_color(colour);
  // Starting at time 0 replays the animation from its beginning even if the last one is still
  // running.
  if (platform::Animator* a = myrankFrameAnimator.get()) a->Play("Show", -1, 0.f);
  prevRank = rankCurrent;
}

// The set-up inside runs only when the badge was hidden, and picks up the current race group and
// match. Update also calls this at each change of rank, where it just keeps the objects in their
// state.
void HUDPage::MiniMap::Show() {
  if (platform::GameObject* r = root.get()) r->SetActive(true);
  if (!isShow) {
    isShow = true;
    if (platform::Image* img = finalRankImg.get()) img->gameObject()->SetActive(false);
    gameRaceGroup.Reset(GameRaceGroup::Instance.get());
    if (GameRaceGroup* race = gameRaceGroup.get()) StoreMatch(race->currentMatch);
    // An online race ranks whatever its match; elsewhere only Race matches have a badge.
    if (!Manager::MultiPlayerMode && hasMatch && currentMatchType != static_cast<int>(matchType::Race)) {
      // The match type is known only now, so the root opened above is closed again and isShow is
      // taken back, which also keeps Update idle.
      if (platform::GameObject* r = root.get()) r->SetActive(false);
      isShow = false;
    }
  }
  if (platform::RectTransform* strip = rootIndicators.get()) strip->gameObject()->SetActive(false);
}

// Clearing isShow stops Update and makes the next Show read the match afresh.
void HUDPage::MiniMap::Hide() {
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  isShow = false;
}

// A rival goes into two lists: enemiesTransform, which CheckRank counts, and enemies, which holds
// the icons. Both are filled here and emptied together in ClearGame.
void HUDPage::MiniMap::AddEnemy(EnemyController* rival) {
  if (!rival) return;
  enemiesTransform.emplace_back(rival->transform());
  EnemyClass e;
  e.controller.Reset(rival);
  if (platform::RectTransform* strip = rootIndicators.get(); strip && !enemyIconTemplate.empty()) {
    if (platform::GameObject* icon =
            platform::Resources::Instantiate(enemyIconTemplate, strip->transform())) {
      icon->SetActive(!hideMiniMapIcon);
      e.indicator.Reset(icon);
    }
  }
  enemies.push_back(e);
  // SetFinalRank switched the frame off at the end of the last race; a new rival brings it back.
  if (platform::Image* frame = myrankFrame.get()) frame->gameObject()->SetActive(true);
}

// Replaces the live badge with the final one. isShow is dropped first so that Update cannot change
// the rank any more, and rankCurrent is used as it was last computed.
void HUDPage::MiniMap::SetFinalRank() {
  isShow = false;
  platform::Color colour;
  if (hasMatch)
    colour = currentMatchRankWin < rankCurrent ? colorLast : colorFirst;
  else
    colour = rankCurrent == 1 ? colorFirst : colorLast;
  if (platform::Image* img = finalRankImg.get()) {
    img->gameObject()->SetActive(true);
    img->set_color(colour);
  }
  if (platform::Text* t = finalRankTxt.get()) t->set_text(std::to_string(rankCurrent));
  if (platform::Image* frame = myrankFrame.get()) frame->gameObject()->SetActive(false);
}

// The icons were created by AddEnemy, so they are destroyed here before the lists that refer to
// them are emptied.
void HUDPage::MiniMap::ClearGame() {
  for (EnemyClass& e : enemies)
    if (platform::GameObject* icon = e.indicator.get()) platform::Destroy(icon);
  enemies.clear();
  enemiesTransform.clear();
}

// ================================================================ floating health bar

void HUDPage::HealthBar::Init() {
  if (platform::Slider* s = slider.get())
    barRect.Reset(s->gameObject()->GetComponent<platform::RectTransform>());
}

// Points the bar at a target for the given number of seconds; another call retargets it and
// restarts the time.
void HUDPage::HealthBar::Show(Health* target, float maxDefaultHealth, float time) {
  platform::Slider* s = slider.get();
  if (!target || !s) return;
  s->gameObject()->SetActive(true);
  // Health 50 of 200 gives 0.25. A maximum of zero or less shows an empty bar instead of dividing
  // by it.
  s->set_value(maxDefaultHealth > 0.f ? target->health / maxDefaultHealth : 0.f);
  Target.Reset(target->transform());
  show = true;
  hideTimer = time;
  // Checked last, so that Hide undoes everything set above and a dead target leaves no bar.
  if (target->health <= 0.f) Hide();
}

void HUDPage::HealthBar::Hide() {
  if (platform::Slider* s = slider.get()) s->gameObject()->SetActive(false);
  Target.Reset();
  show = false;
}

void HUDPage::HealthBar::Update() {
  if (!show) return;
  // The target went (destroyed with its road piece, say): the bar goes with it.
  if (!Target) {
    Hide();
    return;
  }
  if (!platform::Camera::main()) return;
  if (hideTimer > 0.f) {
    // This is game time, so the bar does not run out while the time scale is zero.
    hideTimer -= platform::Time::deltaTime();
    Position();
  }
  // Position may already have hidden the bar, hence the second look at show.
  if (show && hideTimer <= 0.f) Hide();
}

// Moves the bar towards its place above the target and scales it. A target out of range hides the
// bar for good, until the next Show.
void HUDPage::HealthBar::Position() {
  platform::Transform* target = Target.get();
  platform::Camera* cam = platform::Camera::main();
  platform::RectTransform* bar = barRect.get();
  if (!target || !cam || !bar) return;
  const Vector3 world = target->position();
  const Vector3 p = cam->WorldToScreenPoint(world);
  const float w = static_cast<float>(platform::Screen::width());
  const float h = static_cast<float>(platform::Screen::height());
  if (std::fabs(p.x) > w || std::fabs(p.y) > h) {
    Hide();
    return;
  }
  // The factor falls with the target's world z: 1 at z 0, 0.5 at 25, and 0 from 50 on, where the
  // bar is hidden.
  const float a = std::clamp((50.f - world.z) / 50.f, 0.f, 1.f);
  if (a == 0.f) {
    Hide();
    return;
  }
  // The lift above the target is a percentage of the screen height, reduced by the same factor.
  // With offsetPercent 10, a height of 1000 and a factor of 0.5 it is 50 pixels.
  const Vector3 goal(p.x, p.y + offsetPercent / 100.f * h * a, 0.f);
  // The bar glides after the same target but moves faster to a new one. In a frame of 0.02 seconds
  // it covers 0.6 of the gap at 30 and all of it at 50. The clamp keeps a long frame from
  // overshooting.
  const float k = previousTarget.get() == target ? 30.f : 50.f;
  const float f = std::clamp(platform::Time::deltaTime() * k, 0.f, 1.f);
  const Vector3 from = bar->transform()->position();
  bar->transform()->set_position(from + (goal - from) * f);
  // Full size lasts until z 25, then the bar shrinks: at z 40 the factor is 0.2 and the scale 0.4.
  // It does not go below 0.1.
  const float scale = std::clamp(2.f * a, 0.1f, 1.f);
  bar->transform()->set_localScale(Vector3(scale, scale, scale));
  // Stored after the speed was chosen, so only the first move to a new target uses the faster
  // rate.
  previousTarget.Reset(target);
}

// ================================================================ online texts

void HUDPage::Multiplayer::Reset() {
  // Puts every online text away and stops all three modes. The Show methods start from here so
  // that no earlier mode keeps running under the new one.
  if (platform::GameObject* r = rootMultiplayer.get()) r->SetActive(false);
  for (platform::Text* t : {textCounter.get(), textTimer.get(), textCheckConnection.get()})
    if (t) t->gameObject()->SetActive(false);
  set_UsersInRoomMatchMaking("");
  set_GameReady(false);
  counterStarted = TimerStarted = ChekingConnectionStarted = false;
  // The pattern doubles as the mark for a first run. The text and colour set in the scene must be
  // read before the captions below overwrite them.
  if (textTimerDefault.empty()) {
    if (platform::Text* t = textTimer.get()) {
      textTimerDefault = t->text();
      textDefaultTimerColor = t->color();
    }
    if (platform::Text* t = textCheckConnection.get()) t->set_text(HudText::Get("CheckConnection", t, false));
    if (platform::Text* t = textGameReady.get()) t->set_text(HudText::Get("GetReady", t, false));
    if (platform::Text* t = textTimer.get()) t->set_text(HudText::Get("LookingForOnlinePlayer", t, true));
    // An empty scene text would leave the mark unset, and a later Reset could then take
    // ShowTimer's green for the default colour.
    if (textTimerDefault.empty()) textTimerDefault = "{0}";
  }
}

void HUDPage::Multiplayer::set_UsersInRoomMatchMaking(const std::string& value) {
  DatabaseManager* db = DatabaseManager::Instance();
  if (platform::Text* t = textUsersInRoomMatchMaking.get())
    t->set_text(db && db->settings.English() ? "player1" : value);
}

void HUDPage::Multiplayer::set_GameReady(bool value) {
  if (platform::Text* t = textGameReady.get()) t->gameObject()->SetActive(value);
}

// Opens the connection check. It uses the same timer and lastTimer as ShowTimer, so Reset has to
// stop the other mode first.
void HUDPage::Multiplayer::ShowCheckConnection() {
  Reset();
  if (AudioManager* audio = AudioManager::Instance()) audio->Multiplayer.PlayCheckConnection();
  lastTimer = 200;
  timer = 200.f;
  if (platform::Text* t = textCheckConnection.get()) t->gameObject()->SetActive(true);
  if (platform::GameObject* r = rootMultiplayer.get()) r->SetActive(true);
  ChekingConnectionStarted = true;
}

// An intro call starts afresh in the default colour; a later call only restarts the time, in
// green, and leaves the other texts alone.
void HUDPage::Multiplayer::ShowTimer(int time, bool intro) {
  if (intro) Reset();
  lastTimer = time;
  timer = static_cast<float>(time);
  if (platform::Text* t = textTimer.get()) {
    t->set_color(intro ? textDefaultTimerColor : platform::Color(0.f, 1.f, 0.f, 1.f));
    // Stands until the first tick: with a time of 30 this text shows for one second and is
    // followed by the pattern filled with 29.
    t->set_text("OK!");
    t->gameObject()->SetActive(true);
  }
  textTimerDefault = HudText::Get(intro ? "LookingForOnlinePlayer" : "LookingForNewPlayer");
  if (platform::GameObject* r = rootMultiplayer.get()) r->SetActive(true);
  TimerStarted = true;
}

void HUDPage::Multiplayer::UpdateMatchMakingTime(int time) {
  ShowTimer(time, false);
  if (AudioManager* audio = AudioManager::Instance()) audio->Multiplayer.PlayUpdateMatchMaking();
}

// value sets the pace. With 3, the numbers change once a second: 2 after one second, 1 after two,
// "Start" after three. With 0, each update moves one step until "Start", which then stays until a
// second has passed.
void HUDPage::Multiplayer::ShowStartGameCountDown(float value) {
  Reset();
  lastCounter = 3;
  counter = value;
  if (platform::Text* t = textCounter.get()) {
    t->set_text("3");
    t->gameObject()->SetActive(true);
  }
  if (platform::GameObject* r = rootMultiplayer.get()) r->SetActive(true);
  counterStarted = true;
}

// Runs the three modes on game time. Each keeps a whole number beside a running one and steps when
// they are a full unit apart, at most once per update, so a long frame is caught up over the
// following ones.
void HUDPage::Multiplayer::Update() {
  const float dt = platform::Time::deltaTime();
  if (ChekingConnectionStarted) {
    // Four units a second make a step every quarter of a second.
    timer -= 4.f * dt;
    if (static_cast<float>(lastTimer) - timer >= 1.f) {
      lastTimer -= 1;
      // The remainder of a negative number is negative, and as a size it would become huge and
      // make substr throw, so it is held at 0. Counting down, 199, 198, 197 and 196 cut 3, 2, 1
      // and 0 characters, so the dots grow from none to three.
      const int cut = std::max(0, lastTimer % 4);
      const std::string dots = std::string("...").substr(static_cast<size_t>(std::min(cut, 3)));
      if (platform::Text* t = textCheckConnection.get())
        t->set_text(HudText::Format("Cheking Connection{0} {1}", dots,
                                    platform::text::FormatFloat(UDPServerController::MultiplayerDelay)));
    }
  }
  if (TimerStarted) {
    timer -= dt;
    bool ticked = false;
    if (static_cast<float>(lastTimer) - timer >= 1.f) {
      ticked = true;
      lastTimer -= 1;
      if (lastTimer > 0) {
        if (platform::Text* t = textTimer.get())
          t->set_text(HudText::Format(textTimerDefault, std::to_string(lastTimer)));
      } else {
        // Time is up: this also clears TimerStarted, which is why the test below looks at it
        // again.
        Reset();
      }
    }
    // Covers a start with 0 seconds: the text is hidden at the first update, and Reset follows a
    // second later.
    if (TimerStarted && !ticked && timer < 0.f)
      if (platform::Text* t = textTimer.get()) t->gameObject()->SetActive(false);
  }
  if (counterStarted) {
    counter -= dt;
    if (static_cast<float>(lastCounter) - counter >= 1.f) {
      // The sound goes by the number being left: when 3 gives way to 2, the voice for 2 plays.
      const int old = lastCounter;
      lastCounter -= 1;
      AudioManager* audio = AudioManager::Instance();
      platform::Text* t = textCounter.get();
      if (lastCounter > 0) {
        if (t) t->set_text(std::to_string(lastCounter));
        if (audio) {
          if (old == 4) audio->Multiplayer.PlayNumber3();
          if (old == 3) audio->Multiplayer.PlayNumber2();
          if (old == 2) audio->Multiplayer.PlayNumber1();
        }
        if (platform::Animator* a = textCounterAnimator.get()) a->Play("Show", -1, 0.f);
      } else if (lastCounter == 0) {
        // Reaching 0 is what RaceInfo::CloseRoutine waits for, so the race starts as this text
        // appears.
        if (t) t->set_text("Start");
        if (audio) audio->Multiplayer.PlayStart();
        if (platform::Animator* a = textCounterAnimator.get()) a->Play("Show", -1, 0.f);
      } else {
        // One step past "Start" the text is cleared and counterStarted goes off.
        Reset();
      }
    }
  }
}

}  // namespace game
