// The standard dialogs of the text store, all shown on the one message dialog.
#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/GameHooks.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/StorePopUp.h"

namespace game {

namespace {

// Compared with GameHooks::gameMode(), so it has to stay in step with the number that mode has
// there.
constexpr int kGameModeOnlineRace = 2;
// An index into resourceSprs, read through GetResourceSpr. A table with fewer than four entries
// gives an empty sprite, and the dialog is shown without its title icon.
constexpr int kUnlockTitleIcon = 3;

// Every dialog here goes through this check. Without a message dialog one error is logged and the
// caller returns without running the action it was given.
PopUp* Dialog() {
  PopUp* popup = PopUp::Instance();
  if (!popup) platform::Log::Error("UIHelper: no message dialog (Pages/PopUp); the dialog is not shown");
  return popup;
}

// One entry of the bought sounds is picked at random for each call; without an audio manager or an
// entry the purchase goes on silently.
void PlayBought() {
  if (AudioManager* audio = AudioManager::Instance())
    if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.bought)) clip->PlayOneShot();
}

}  // namespace

void UIHelper::ShowPopExitGame(std::function<void()> cancel) {
  if (PopUp* popup = Dialog())
    popup->Show(
        Text("popExitGame"), [] { platform::Application::Quit(); }, std::move(cancel));
}

// Returns silently in two cases: quick play in the English edition, and an online race. In both,
// `action` is dropped and never called, so a caller must not count on it running.
void UIHelper::ShowInternetConncetion(std::function<void()> action) {
  DatabaseManager* db = DatabaseManager::Instance();
  if (db && db->settings.English() && db->settings.QuickPlay) return;
  if (GameHooks::gameMode() == kGameModeOnlineRace) return;
  if (PopUp* popup = Dialog()) popup->Show(Text("popInternetConncetion"), std::move(action));
}

// Nothing is captured when the dialog opens: the edition and the shop page are looked up when the
// button is pressed. In the English edition the press does nothing more, so the shop stays closed
// there.
void UIHelper::ShowPopUpNeededCurrency() {
  PopUp* popup = Dialog();
  if (!popup) return;
  popup->Show(Text("popUpForNeededCurrency"), [] {
    if (English()) return;
    UIPageCore* shop = PageRegistry::Get(PagesEnum::Shop);
    if (!shop) {
      platform::Log::Error("UIHelper: no shop panel to open");
      return;
    }
    shop->Show();
    // The shop is shown directly rather than through PageChanger, so its Hide has to be pushed
    // here for the back key to close it.
    if (BackManager* back = BackManager::Instance())
      back->AddAction([shop = platform::Ref<UIPageCore>(shop)] {
        // The back key may come much later, when the panel could be gone, so the reference is
        // tested again before use.
        if (shop) shop->Hide();
      });
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->EventOpenShop("NeedCoinToBuy");
  });
}

// The order is test, pay, sound, action, so `buyAction` runs with the price already taken. Each
// early return leaves the coins untouched and skips `buyAction`.
void UIHelper::Purchase(const std::function<void()>& buyAction, int price) {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    platform::Log::Error("UIHelper: no player database; nothing is bought");
    return;
  }
  // Only a smaller balance is refused. With 500 coins a price of 500 passes and leaves 0, while a
  // price of 501 opens the needed-currency dialog instead.
  if (db->CurrencyProfile.Coin.Value() < price) {
    ShowPopUpNeededCurrency();
    return;
  }
  if (Manager* manager = Manager::Instance()) {
    // The amount is signed, so a price of 300 is passed as -300.
    manager->SpendOrRecieveMoney(-price);
  } else {
    // The menu without a game scene still pays the same way.
    db->CurrencyProfile.Coin.AddValue(-price);
    // The header holds a copy of the coin count, so it shows the old sum until it is refreshed.
    if (UIManager* ui = UIManager::Instance()) ui->UpdateHeader();
  }
  PlayBought();
  if (buyAction) buyAction();
}

// Opening the dialog neither tests nor reserves coins. The yes keeps its own copy of the action
// and the price, and Purchase does the rest.
void UIHelper::BuyItem(std::function<void()> buyAction, int price) {
  PopUp* popup = Dialog();
  if (!popup) return;
  popup->Show(
      Text("popUpForBuyingItem"),
      [this, buyAction = std::move(buyAction), price] { Purchase(buyAction, price); },
      std::function<void()>());
}

// Pays at once, with no question first; a dialog appears only when the coins do not suffice.
void UIHelper::BuyItemSimple(std::function<void()> buyAction, int price) {
  Purchase(buyAction, price);
}

// With price 0 the dialog only informs, and `buyAction` is neither kept nor run. With a price such
// as 250, the number is put into the text and the button leads to Purchase.
void UIHelper::UnlockItem(std::function<void()> buyAction, int price) {
  PopUp* popup = Dialog();
  if (!popup) return;
  if (price == 0) {
    popup->Show(Text("popUpForUnlockItem"), std::function<void()>());
    return;
  }
  popup->Show(Format(Text("popUpForUnlockItemPrice"), std::to_string(price)),
              [this, buyAction = std::move(buyAction), price] { Purchase(buyAction, price); });
}

// All the steps of leaving the menu sit inside the purchase action, so a player short of coins
// stays in the menu and `action` does not run.
void UIHelper::Race(std::function<void()> action, int price) {
  BuyItemSimple(
      [action = std::move(action)] {
        PlayBought();
        if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
        // Base(false) takes the menu down but does not change the page, so the HUD is opened
        // separately before `action` starts.
        if (UIManager* ui = UIManager::Instance()) ui->Base(false);
        PageChanger::ChangePage(PagesEnum::HUD);
        if (action) action();
      },
      price);
}

// The text is read first and filled after, because the name is shaped by Format on its own.
void UIHelper::LockedCharacter(const std::string& name) {
  if (PopUp* popup = Dialog())
    popup->Show(Format(Text("popUpForLockedCharacter"), name), std::function<void()>());
}

void UIHelper::LockedWeapon(const std::string& name) {
  if (PopUp* popup = Dialog())
    popup->Show(Format(Text("popUpForLockedWeapon"), name), std::function<void()>());
}

// `action` belongs to the dialog's button, not to the unlock itself: this method only shows the
// news and changes no player data.
void UIHelper::UnlockMotor(const std::string& name, std::function<void()> action,
                           const platform::Sprite& image) {
  if (PopUp* popup = Dialog())
    popup->Show(Format(Text("popUpForUnlockMotor"), name), image, std::move(action),
                GetResourceSpr(kUnlockTitleIcon));
}

void UIHelper::UnlockCharacter(const std::string& name, std::function<void()> action,
                               const platform::Sprite& image) {
  if (PopUp* popup = Dialog())
    popup->Show(Format(Text("popUpForUnlockCharacter"), name), image, std::move(action),
                GetResourceSpr(kUnlockTitleIcon));
}

void UIHelper::UnlockWeapon(const std::string& name, std::function<void()> action,
                            const platform::Sprite& image) {
  if (PopUp* popup = Dialog())
    popup->Show(Format(Text("popUpForUnlockWeapon"), name), image, std::move(action),
                GetResourceSpr(kUnlockTitleIcon));
}

// The mark in the profile depends on the yes alone: it is set even when there is no StorePopUp to
// open the rating page.
void UIHelper::ShowPopRateUs() {
  PopUp* popup = Dialog();
  if (!popup) return;
  popup->Show(
      Text("rateUs"),
      [] {
        if (StorePopUp* shop = StorePopUp::Instance()) shop->OpenRateUs();
        if (DatabaseManager* db = DatabaseManager::Instance()) db->Profile.SetRateUs();
      },
      std::function<void()>());
}

void UIHelper::ShowPopForceFirstLocation() {
  if (PopUp* popup = Dialog()) popup->Show(Text("raceGameLock"), std::function<void()>());
}

void UIHelper::ShowPopNextUpdate() {
  if (PopUp* popup = Dialog()) popup->Show(Text("nextUpdate"), std::function<void()>());
}

// The applause accompanies the opening of the dialog, not the click, and is skipped together with
// the dialog when there is none.
void UIHelper::ShowPopchapterFinishedReward(std::function<void()> clickAction) {
  PopUp* popup = Dialog();
  if (!popup) return;
  popup->Show(Text("chapterFinishedReward"), std::move(clickAction), GetResourceSpr(kUnlockTitleIcon));
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.applauseSpecial.PlayOneShot();
}

}  // namespace game
