// The HUD's race intro, paid continue offer and quick-play result. Their routines run on
// the HUD, so hiding the HUD stops them; their waits are in real time.
#include <algorithm>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/StringHelper.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/ItemPicture.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/garage/CharacterStorePage.h"
#include "ui/garage/StoreCommon.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/garage/WeaponStorePage.h"
#include "ui/hud/HUDPage.h"
#include "ui/hud/HudText.h"

namespace game {

namespace {

// The store pages a reward stage or a shortcut opens.
constexpr PagesEnum kGaragePage = PagesEnum::Garage;
constexpr PagesEnum kCharacterStorePage = PagesEnum::CharacterStore;
constexpr PagesEnum kWeaponStorePage = PagesEnum::WeaponStore;

// An image slot left unset in the HUD is simply skipped, so callers pass their fields unchecked.
void SetIcon(const platform::Ref<platform::Image>& img, const std::string& name) {
  if (platform::Image* i = img.get()) i->set_sprite(garage::IconSprite(name));
}

// The fireworks of a reward stage stand at the store's show point: the motorbike garage's
// for the motorbike and the rider stage, the weapon store's for the weapon stage.
platform::Transform* StoreShowPoint(PagesEnum page) {
  if (page == kWeaponStorePage) {
    WeaponStorePage* store = WeaponStorePage::Instance();
    return store ? store->spawnPointShow.get() : nullptr;
  }
  // Both other stages, rider and motorbike, fall through to here. With no store instance the
  // result is null, and RewardStage then leaves the fireworks out.
  VehicleStorePage* garage = VehicleStorePage::Instance();
  return garage ? garage->spawnPointShow.get() : nullptr;
}

// Called by RewardStage after the page change, so the button is set on the page just opened. A
// page outside the three cases, or one with no cached instance, is left as it is.
void SetRewardNextButton(PagesEnum page) {
  switch (page) {
    case kGaragePage:
      if (VehicleStorePage* store = VehicleStorePage::Cached()) store->SetRewardNextButton();
      break;
    case kCharacterStorePage:
      if (CharacterStorePage* store = CharacterStorePage::Cached()) store->SetRewardNextButton();
      break;
    case kWeaponStorePage:
      if (WeaponStorePage* store = WeaponStorePage::Cached()) store->SetRewardNextButton();
      break;
    default:
      break;
  }
}

// The clip is named by a pointer to member, so callers can choose one without first checking that
// an AudioManager exists; without one nothing plays.
void PlayResultsClip(AudioClipPlayer AudioManager::SFXDataClass::StatisticClass::*clip) {
  if (AudioManager* audio = AudioManager::Instance()) (audio->SFX.Statistic.*clip).PlayOneShot();
}

}  // namespace

// ================================================================ race intro

void HUDPage::RaceInfo::Init(HUDPage& owner) {
  hud = &owner;
  // ShowRoutine shortens showPopupTime for a fast intro, so the configured value is kept here to
  // be restored at the start of each intro.
  defaultshowPopupTime = showPopupTime;
  // Title and prize are kept as patterns and filled in by SetInfo for each race.
  title = HudText::Get("RaceTitle");
  prize = HudText::Get("RaceReward");
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  for (platform::Text* t : {Title.get(), Prize.get(), Decription.get()}) HudText::SetLanguageFont(t, false);
  // The button is held by reference and lives only through this loop. The click handlers therefore
  // capture copies of the page and the HUD reference, never the Shortcut itself.
  struct Shortcut {
    platform::Ref<platform::Button>& button;
    const char* caption;
    PagesEnum page;
  };
  for (Shortcut s :
       {Shortcut{motorMenu, "Garage", kGaragePage}, Shortcut{characterMenu, "Character", kCharacterStorePage},
        Shortcut{weaponMenu, "Weapon", kWeaponStorePage}}) {
    platform::Button* b = s.button.get();
    if (!b) continue;
    const PagesEnum page = s.page;
    // The handler outlives this call, so it looks the HUD up again on each click and does nothing
    // if it is gone.
    platform::Ref<HUDPage> ref(hud);
    b->onClick.AddListener([ref, page] {
      if (HUDPage* h = ref.get()) h->raceInfo.OpenStore(page);
    });
    if (platform::Text* caption = b->gameObject()->GetComponentInChildren<platform::Text>(true))
      caption->set_text(HudText::Get(s.caption, caption, true));
  }
}

// Fills the panel and starts the intro, but leaves the panel hidden until ShowRoutine's delay is
// over. levelValue counts from zero: level 0 is shown as 1.
void HUDPage::RaceInfo::SetInfo(int levelValue, const std::string& typeName, int prizeValue,
                                const std::string& descript, const std::string& icon, float sliderPercent,
                                const std::string& chaptericon) {
  if (platform::Text* t = Title.get())
    t->set_text(HudText::Format(title, StringHelper::MoneyFormat(levelValue + 1), typeName));
  if (platform::Text* t = Prize.get()) {
    t->set_text(HudText::Format(prize, StringHelper::MoneyFormat(prizeValue)));
    // The parent of the text is switched, so whatever else sits under it disappears with the text
    // when there is no prize.
    if (platform::Transform* p = t->transform()->parent()) p->gameObject()->SetActive(prizeValue > 0);
  }
  // Level descriptions are authored as typed: a Persian one is shaped here, in lines of a
  // few words so that the box never wraps shaped text (Latin passes as is).
  if (platform::Text* t = Decription.get()) t->set_text(PersianTextFixHelper::ToPersian(descript, 5));
  SetIcon(ICON, icon);
  SetIcon(chapterIcon, chaptericon);
  // The bar starts empty and FillRoutine moves it up to SliderPercent once the panel is visible.
  if (platform::Slider* s = progress.get()) s->set_value(0.f);
  SliderPercent = sliderPercent;
  if (platform::GameObject* g = swipeGuide.get()) g->SetActive(false);
  if (!hud) return;
  // The race start is held from here until ReleaseStart. The hold is taken only after the check
  // for a HUD, because without one no routine would run to let it go.
  TimeManager::HoldStart(true);
  hud->StartCoroutine(ShowRoutine());
  // Clears any count-down or search text left over, so that CloseRoutine starts its own count-down
  // from a known state.
  hud->multiplayer.Reset();
  DatabaseManager* db = DatabaseManager::Instance();
  // The store shortcuts belong to quick play only, and the counter must be above 3: at 3 they stay
  // hidden, at 4 they appear.
  const bool shortcuts = db && db->settings.QuickPlay && showGarageButtonCounter > 3;
  for (platform::Button* b : {motorMenu.get(), characterMenu.get(), weaponMenu.get()})
    if (b) b->gameObject()->SetActive(shortcuts);
}

// The intro is a chain: this routine waits and opens the panel, FillRoutine runs beside it, and
// CloseRoutine follows to start the count-down and release the race. All three are started on the
// HUD, so the panel can be inactive while they run.
platform::Routine HUDPage::RaceInfo::ShowRoutine() {
  // A previous fast intro may have left 0.5 here.
  showPopupTime = defaultshowPopupTime;
  DatabaseManager* db = DatabaseManager::Instance();
  Manager* manager = Manager::Instance();
  float delay = delayStartTime;
  if (db && db->newUser && manager && manager->raceRoundPlayed == 0) delay = 8.f;
  // Tested after the new-user case so that it wins over it: a first race that would wait 8 seconds
  // waits 0.5 when the intro is played fast.
  if (manager && manager->isfastplayingIntro) {
    delay = 0.5f;
    showPopupTime = 0.5f;
  }
  co_await platform::WaitForSecondsRealtime(delay);
  if (platform::GameObject* r = root.get()) r->SetActive(true);
  if (hud) hud->StartCoroutine(FillRoutine());
  // During a fast intro the panel stays up until the manager drops its flag; only then does the
  // closing delay begin. In a normal intro the condition is false at once, and it also ends if the
  // manager is gone.
  co_await platform::WaitWhile([] {
    Manager* m = Manager::Instance();
    return m && m->isfastplayingIntro;
  });
  if (hud) hud->StartCoroutine(CloseRoutine());
}

// Each frame adds the elapsed time multiplied by the target, so the bar needs about one second
// whatever the target is. With SliderPercent 0.6, a quarter of a second adds 0.15 and four
// quarters reach 0.6. A target of 0 ends the loop at the first test.
platform::Routine HUDPage::RaceInfo::FillRoutine() {
  while (true) {
    platform::Slider* s = progress.get();
    if (!s || s->value() >= SliderPercent) break;
    s->set_value(s->value() + platform::Time::unscaledDeltaTime() * SliderPercent);
    co_await platform::NextFrame();
  }
}

// Hands over from the intro panel to the race HUD, then waits for the count-down before letting
// the race go.
platform::Routine HUDPage::RaceInfo::CloseRoutine() {
  co_await platform::WaitForSecondsRealtime(showPopupTime);
  if (!hud) co_return;
  hud->miniMap.Show();
  hud->ShowHealthHUD(true);
  if (platform::GameObject* g = swipeGuide.get()) g->SetActive(false);
  // The value 0 puts the counter already behind its first number 3, so Multiplayer::Update steps
  // on every frame until it shows "Start", instead of once a second.
  hud->multiplayer.ShowStartGameCountDown(0.f);
  if (DatabaseManager* db = DatabaseManager::Instance()) {
    const LevelManager& levels = db->levelManager;
    const Chapter* chapter = levels.CurrentChapter();
    const std::string chapterTitle = chapter ? chapter->GetTitle(db->settings.language) : std::string();
    // levelIndex counts from zero, so in a chapter of 5 levels index 4 is the last one.
    const bool last = levels.levelIndex >= levels.ChapterLength() - 1;
    // This local hides the member of the same name, which holds the pattern for the intro title.
    platform::Text* title = hud->chapterLevelTitle.get();
    std::string text;
    if (last) {
      // The chapter's boss fight, named in the edition's language; shaped Persian is stored
      // in drawing order, so there the chapter stands on the right.
      text = HudText::Format(UIHelper::English() ? "{0} - {1}" : "{1} - {0}", chapterTitle,
                             HudText::Get("bossFight", title, false));
    } else {
      text = HudText::Format(HudText::Get("chapterTitleHUD", title, false), chapterTitle,
                             std::to_string(levels.levelIndex + 1));
    }
    hud->ShowChapterTitle(text);
  }
  // Only the panel goes; this routine belongs to the HUD and carries on with the wait below.
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  // The count-down passes its numbers frame by frame; the race goes at its "Start".
  co_await platform::WaitWhile([this] {
    // The wait ends when the counter reaches 0, which is the moment "Start" appears, or when
    // Multiplayer::Reset has cleared counterStarted. Both tests are needed: a count-down that was
    // reset early would otherwise keep the race held.
    const Multiplayer& countDown = hud->multiplayer;
    return countDown.counterStarted && countDown.lastCounter > 0;
  });
  ReleaseStart();
}

// Without a player the text falls back to the version for holding the screen.
void HUDPage::RaceInfo::ShowTouchGuide() {
  PlayerManager* bike = PlayerManager::Instance();
  if (platform::Text* t = swipeGuideTxt.get())
    t->set_text(bike && bike->autoAccelerate ? "Touch & Swipe" : "Touch, Hold & Swipe");
  if (platform::GameObject* g = swipeGuide.get()) g->SetActive(true);
}

// Hiding the intro must also release the race, because the routines that would have done so may be
// stopped before they reach their end.
void HUDPage::RaceInfo::Hide() {
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  ReleaseStart();
}

// The counterpart of the HoldStart(true) in SetInfo. Both ways out, the finished count-down and
// Hide, come through here.
void HUDPage::RaceInfo::ReleaseStart() {
  TimeManager::HoldStart(false);
}

// Leaves the race for a store page. The HUD goes first, which stops the intro routines, then the
// game is cleared, and the garage is shown before the page inside it is chosen.
void HUDPage::RaceInfo::OpenStore(PagesEnum page) {
  if (hud) hud->Hide();
  if (Manager* manager = Manager::Instance()) manager->ClearGame();
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
  if (UIManager* ui = UIManager::Instance()) ui->ShowGarage(true);
  PageChanger::ChangePage(page);
  PlayResultsClip(&AudioManager::SFXDataClass::StatisticClass::hide);
}

// ================================================================ continue offer

void HUDPage::ContinueClass::Init(HUDPage& owner) {
  hud = &owner;
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  // The offer has always paused the game when it is built; the game manager's start-up
  // resumes it for the menu.
  if (Manager* manager = Manager::Instance()) manager->PauseGame(true);
  defaultPriceText = HudText::Get("ContinuePrice");
  if (platform::Text* t = Title.get()) t->set_text(HudText::Get("ContinueTitle", t, false));
  HudText::SetLanguageFont(Timer.get(), false);
  if (platform::Button* b = btn.get()) {
    // Removing earlier handlers keeps one click to one call of Continue, even if Init is run
    // again. Two handlers could take the price twice.
    b->onClick.RemoveAllListeners();
    platform::Ref<HUDPage> ref(hud);
    b->onClick.AddListener([ref] {
      if (HUDPage* h = ref.get()) h->continuePannel.Continue();
    });
  }
}

// Opens the offer and keeps its terms: priceValue is what Continue charges, and currentReward is
// what CountDown passes to GameOver if the time runs out.
void HUDPage::ContinueClass::StartContinue(int price, int rank, int reward) {
  if (platform::Button* b = btn.get()) b->gameObject()->SetActive(true);
  isShowing = true;
  if (platform::GameObject* r = root.get()) r->SetActive(true);
  if (platform::Text* t = priceText.get())
    t->set_text(HudText::Format(defaultPriceText, StringHelper::MoneyFormat(price)));
  priceValue = price;
  currentRank = rank;
  currentReward = reward;
  // The handle is kept so that Continue can stop the count-down once the player has paid.
  if (hud) countDown = hud->StartCoroutine(CountDown());
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.HudSFX.CountDown.PlayLoop();
}

// Runs when the offer is not taken: it counts down in whole seconds, then ends the game and closes
// the panel. Reaching its end is what refuses the offer.
platform::Routine HUDPage::ContinueClass::CountDown() {
  whileTimer = 0.f;
  // The game is paused for the whole offer, which is why the steps below wait in real time.
  TimeManager::Pause();
  while (whileTimer < static_cast<float>(ContinueTimer)) {
    // The timer is raised before the text is written, hence the + 1 below. With ContinueTimer at
    // 10 the first text is 10 and the last is 1, each for one second, so the offer lasts ten
    // seconds.
    whileTimer += 1.f;
    if (platform::Text* t = Timer.get())
      t->set_text(std::to_string(ContinueTimer - static_cast<int>(whileTimer) + 1));
    co_await platform::WaitForSecondsRealtime(1.f);
  }
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->SFX.HudSFX.CountDown.Stop();
    audio->SFX.HudSFX.CountDownEnd.PlayOneShot();
  }
  // Forget the handle before the game over, as the routine is about to finish and there is nothing
  // left to stop.
  countDown = {};
  if (Manager* manager = Manager::Instance()) {
    manager->finishedGame = false;
    manager->GameOver(100, currentReward);
  }
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  isShowing = false;
}

// Takes the payment and resumes the run. The order matters: check the coins, stop the count-down,
// charge, then continue.
void HUDPage::ContinueClass::Continue() {
  DatabaseManager* db = DatabaseManager::Instance();
  // Having exactly the price is enough. If the player is short, the offer stays open and the
  // count-down keeps running behind the popup.
  if (!db || db->CurrencyProfile.Coin.Value() < priceValue) {
    if (UIHelper* store = UIHelper::Instance()) store->ShowPopUpNeededCurrency();
    return;
  }
  // Stopped before the coins are taken, so that the count-down cannot still reach GameOver after a
  // paid continue.
  if (hud && countDown) hud->StopCoroutine(countDown);
  countDown = {};
  db->CurrencyProfile.Coin.AddValue(-priceValue);
  Manager* manager = Manager::Instance();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->ResourceCoinSink(static_cast<float>(priceValue),
                                AnalyticsManager::Name(static_cast<AnalyticsManager::ResourceItems>(
                                    manager ? manager->RaceResourceItem : 0)),
                                AnalyticsManager::Name(AnalyticsManager::ResourceID::Continue));
  if (manager) manager->Continue();
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->SFX.HudSFX.CountDown.Stop();
    audio->SFX.HudSFX.CountDownOk.PlayOneShot();
  }
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  // Lifts the pause that CountDown set; the stopped routine will not do it.
  TimeManager::Resume();
  isShowing = false;
}

// Closes the offer without charging anything and lifts the pause through the manager.
void HUDPage::ContinueClass::Hide() {
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  isShowing = false;
  if (Manager* manager = Manager::Instance()) manager->PauseGame(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.HudSFX.CountDown.Stop();
}

// ================================================================ quick-play result

void HUDPage::FastResultPopup::Init(HUDPage& owner) {
  hud = &owner;
  platform::Ref<HUDPage> ref(hud);
  // Every button of the popup leads to nextButton, so next and retry differ in caption and
  // visibility, not in what they do. A missing button is skipped.
  auto bind = [ref](platform::Button* b) {
    if (!b) return;
    b->onClick.AddListener([ref] {
      if (HUDPage* h = ref.get()) h->fastResultPopup.nextButton();
    });
  };
  bind(next.get());
  bind(retry.get());
  // If the panel itself carries a button, pressing the panel moves on as well.
  if (platform::GameObject* r = root.get()) bind(r->GetComponent<platform::Button>());
  if (platform::Text* t = nextBtnTxt.get()) t->set_text(HudText::Get("NextLevel", t, true));
  if (platform::Text* t = retryBtnTxt.get()) t->set_text(HudText::Get("RetryLevel", t, true));
  HudText::SetLanguageFont(HeaderTxt.get(), true);
  HudText::SetLanguageFont(rewardTxt.get(), true);
  if (platform::GameObject* r = root.get()) r->SetActive(false);
}

// Prepares the texts, the sound and the coins, but does not show the popup. PrizeRoutine decides
// whether it appears or a reward stage takes its place.
void HUDPage::FastResultPopup::Show(bool win, int rewardValue) {
  if (!hud) return;
  if (platform::GameObject* g = hud->healthPanel.get()) g->SetActive(false);
  if (platform::GameObject* g = hud->speedPanel.get()) g->SetActive(false);
  rewardCurrentValue = rewardValue;
  if (platform::Image* back = HeaderBack.get())
    back->set_color(win ? platform::Color(0.f, 1.f, 0.f, 1.f) : platform::Color(1.f, 0.f, 0.f, 1.f));
  if (platform::Text* t = desc.get())
    t->set_text(HudText::Get(win ? "fastResultWinDesc" : "fastResultFailDesc"));
  if (platform::Text* t = HeaderTxt.get()) t->set_text(HudText::Get(win ? "ResultSuccess" : "ResultFail"));
  // On a loss the reward text keeps its old content, which does not show because PrizeRoutine
  // opens the reward box only for a win.
  if (win)
    if (platform::Text* t = rewardTxt.get())
      t->set_text(HudText::Format(HudText::Get("RaceReward"), StringHelper::MoneyFormat(rewardValue)));
  if (platform::Button* b = next.get()) b->gameObject()->SetActive(win);
  if (platform::Button* b = retry.get()) b->gameObject()->SetActive(!win);
  if (platform::GameObject* g = reward.get()) g->SetActive(false);
  PlayResultsClip(win ? &AudioManager::SFXDataClass::StatisticClass::applause
                      : &AudioManager::SFXDataClass::StatisticClass::missionFailed);
  // The coins are credited at once, for a win and a loss alike and whichever way PrizeRoutine
  // goes, so skipping ahead does not lose them.
  if (DatabaseManager* db = DatabaseManager::Instance()) db->CurrencyProfile.Coin.AddValue(rewardValue);
  hud->StartCoroutine(PrizeRoutine(win));
}

// Picks one of three endings: the chapter's rider and motorbike, a new weapon, or the plain popup
// with its automatic next. The first two return early and never start AutoNext, so the player
// leaves through the store stage.
platform::Routine HUDPage::FastResultPopup::PrizeRoutine(bool win) {
  co_await platform::NextFrame();
  DatabaseManager* db = DatabaseManager::Instance();
  AudioManager* audio = AudioManager::Instance();
  if (!db || !hud) co_return;
  LevelManager& levels = db->levelManager;
  const Chapter* chapter = levels.CurrentChapter();
  auto dialogOpen = [] { return PopUp::IsShowing(); };
  // A page that is not registered counts as closed, so a wait on it ends instead of hanging.
  auto onScreen = [](PagesEnum page) {
    UIPageCore* screen = PageRegistry::Get(page);
    return screen && screen->activated();
  };
  UIHelper* store = UIHelper::Instance();
  auto changeToMatchMakingMusic = [audio] {
    if (audio) audio->ChangeMusic(audio->Music.MatchMaking());
  };
  // This relies on the level index having been moved on before the routine runs: index 0 after a
  // win is read as a chapter just finished.
  if (win && levels.levelIndex == 0 && chapter) {
    // A chapter completed: its rider and motorbike are handed out, each on a store stage.
    changeToMatchMakingMusic();
    if (platform::GameObject* r = root.get()) r->SetActive(false);
    platform::Ref<HUDPage> ref(hud);
    if (store)
      store->ShowPopchapterFinishedReward([ref] {
        if (HUDPage* h = ref.get()) h->fastResultPopup.RewardStage(kCharacterStorePage);
      });
    // Each prize waits for open dialogs to close first, so that the announcements and stages come
    // one after another.
    co_await platform::WaitWhile(dialogOpen);
    co_await platform::WaitForSecondsRealtime(0.5f);
    // A negative CharacterId means no rider in either language. If the rider cannot be given, its
    // stage and its waits are skipped and the motorbike is still tried.
    if (chapter->CharacterId >= 0 && GiveChapterRider(*chapter)) {
      co_await platform::WaitWhile(dialogOpen);
      RewardStage(kCharacterStorePage);
      // Hold the motorbike back until the player has left the rider's page; otherwise its stage
      // would replace this one.
      co_await platform::WaitWhile([onScreen] { return onScreen(kCharacterStorePage); });
      co_await platform::WaitForSecondsRealtime(0.5f);
    }
    if (chapter->MotorId >= 0 && GiveChapterMotor(*chapter)) {
      co_await platform::WaitWhile(dialogOpen);
      RewardStage(kGaragePage);
      co_await platform::WaitWhile([onScreen] { return onScreen(kGaragePage); });
      co_await platform::WaitForSecondsRealtime(0.5f);
    }
    co_return;
  }
  const int weaponId = chapter && chapter->CheckNewWeaponReward(levels.levelIndex)
                           ? chapter->CurrentWeaponID(levels.levelIndex)
                           : -1;
  // Id 0 is refused along with the -1 for no weapon. The upper bound must be tested here because
  // GiveWeapon indexes the list without a check.
  if (weaponId >= 1 && weaponId < static_cast<int>(db->weaponProfile.Items.size())) {
    changeToMatchMakingMusic();
    if (platform::GameObject* r = root.get()) r->SetActive(false);
    GiveWeapon(weaponId);
    co_await platform::WaitWhile(dialogOpen);
    RewardStage(kWeaponStorePage);
    co_await platform::WaitWhile([] {
      UIPageCore* screen = PageRegistry::Get(static_cast<PagesEnum>(kWeaponStorePage));
      return screen && screen->show;
    });
    co_return;
  }
  if (platform::GameObject* r = root.get()) r->SetActive(true);
  // The box stays closed on a loss or when there were no coins, so no empty reward is shown.
  if (platform::GameObject* g = reward.get()) g->SetActive(win && rewardCurrentValue > 0);
  hud->autoNext = hud->StartCoroutine(AutoNext());
}

// Gives and selects the rider, then announces it. False means nothing was given and no dialog was
// opened, so the caller must not open a stage.
bool HUDPage::FastResultPopup::GiveChapterRider(const Chapter& chapter) {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return false;
  const bool english = db->settings.English();
  // Each edition has its own rider and variant, chosen by the language setting.
  const int riderId = english ? chapter.CharacterId : chapter.CharacterIdFarsi;
  const int riderVariant = english ? chapter.CharacterCustom : chapter.CharacterCustomFarsi;
  CharactersClass& riders = db->CharactersProfile;
  if (riderId < 0 || riderId >= static_cast<int>(riders.Items.size())) {
    platform::LogLine(platform::LogLevel::Error, "quick-play result: the chapter's rider ", riderId,
                      " is not in the catalogue");
    return false;
  }
  CharactersClass::ItemClass& rider = riders.Items[static_cast<size_t>(riderId)];
  // Variant 0 is purchased before the rider is selected and the chapter's own variant after it.
  // The picture below is taken last, so that it reads the rider's type index after both purchases.
  rider.Purchase(0);
  riders.Select(riderId);
  rider.Purchase(riderVariant);
  if (UIHelper* store = UIHelper::Instance())
    store->UnlockCharacter(rider.GetName(), nullptr, widgets::ItemPicture(rider, rider.TypeNowIndex()));
  return true;
}

// Works like GiveChapterRider, with the same motorbike for both languages. Only the upper bound is
// checked here; the caller has to rule out a negative id.
bool HUDPage::FastResultPopup::GiveChapterMotor(const Chapter& chapter) {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return false;
  VehiclesClass& bikes = db->VehiclesProfile;
  if (chapter.MotorId >= static_cast<int>(bikes.Items.size())) return false;
  VehiclesClass::ItemClass& bike = bikes.Items[static_cast<size_t>(chapter.MotorId)];
  bike.Purchase(0);
  bikes.Select(chapter.MotorId);
  bike.Purchase(chapter.MotorCustom);
  if (UIHelper* store = UIHelper::Instance())
    store->UnlockMotor(bike.GetName(), nullptr, widgets::ItemPicture(bike, bike.TypeNowIndex()));
  return true;
}

// weaponId must already be a valid index; PrizeRoutine checks it before the call.
void HUDPage::FastResultPopup::GiveWeapon(int weaponId) {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return;
  WeaponClass::ItemClass& weapon = db->weaponProfile.Items[static_cast<size_t>(weaponId)];
  weapon.FreeBuy();
  db->weaponProfile.Select(weaponId);
  if (UIHelper* store = UIHelper::Instance())
    store->UnlockWeapon(weapon.GetName(), nullptr, widgets::ItemPicture(weapon));
}

platform::Routine HUDPage::FastResultPopup::AutoNext() {
  co_await platform::WaitForSecondsRealtime(4.f);
  // The handle is cleared first because nextButton stops whatever autoNext holds, and that would
  // be this very routine.
  if (hud) hud->autoNext = {};
  nextButton();
}

// Closes the result and returns to the base screen, by a click or after AutoNext's four seconds. A
// click stops the pending AutoNext, which would otherwise clear the game and change the screen a
// second time.
void HUDPage::FastResultPopup::nextButton() {
  if (hud && hud->autoNext) hud->StopCoroutine(hud->autoNext);
  if (hud) hud->autoNext = {};
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  if (Manager* manager = Manager::Instance()) manager->ClearGame();
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
  if (UIManager* ui = UIManager::Instance()) ui->Base(true);
  PlayResultsClip(&AudioManager::SFXDataClass::StatisticClass::hide);
}

// Turns the screen over to a store page that presents the prize. Unlike OpenStore it hides only
// the rank badge and does not call the HUD's Hide, since PrizeRoutine runs on the HUD and may have
// another prize to give.
void HUDPage::FastResultPopup::RewardStage(PagesEnum page) {
  if (!hud) return;
  hud->miniMap.Hide();
  Manager* manager = Manager::Instance();
  if (manager) manager->ClearGame();
  if (manager)
    if (platform::Transform* at = StoreShowPoint(page)) {
      // The fireworks are offset from the show point by 10 units back along z for weapons, and by
      // 19 back and 1 down for the other pages.
      const platform::Vector3 offset =
          page == kWeaponStorePage ? platform::Vector3(0.f, 0.f, -10.f) : platform::Vector3(0.f, -1.f, -19.f);
      manager->FireWorksEndRace(at, offset);
    }
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
  if (UIManager* ui = UIManager::Instance()) {
    ui->ShowGarage(true);
    // Set before the page change, so the flag is already up when the store page opens.
    ui->isShowingRewardStage = true;
  }
  PageChanger::ChangePage(page);
  SetRewardNextButton(page);
  PlayResultsClip(&AudioManager::SFXDataClass::StatisticClass::applauseSpecial);
}

}  // namespace game
