/*
 * Fills the player's card from the database each time it is shown, and swaps it for the
 * registration form when the update button is pressed. Values are read once per Show, so changes
 * made while the card is open appear at the next one.
 */
#include "ui/popups/ProfilePopUp.h"

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/StringHelper.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/framework/PageChanger.h"
#include "ui/popups/LoginRegister.h"

NL_REGISTER_COMPONENT(game::ProfilePopUp, "ProfilePopUp");
NL_REGISTER_PAGE(game::ProfilePopUp, game::PagesEnum::Profile);

namespace game {

void ProfilePopUp::Awake() {
  UIPageMinimal<ProfilePopUp>::Awake();
  if (updateProfileBtn)
    updateProfileBtn->onClick.AddListener([] {
      // The back action its opener pushed closes this card; the form takes its place.
      if (BackManager* back = BackManager::Instance()) back->ApplyBack();
      PageChanger::ChangePagePopUp(PagesEnum::Register);
      LoginRegister* form = LoginRegister::Instance();
      if (!form) return;
      form->Show();
      // Pushed after the card's own back action has been used up, so the next back closes the
      // form.
      if (BackManager* back = BackManager::Instance()) {
        platform::Ref<LoginRegister> f(form);
        back->AddAction([f] {
          if (f) f->Hide();
        });
      }
    });
}

void ProfilePopUp::Show() {
  UIPageMinimal<ProfilePopUp>::Show();
  DatabaseManager* db = DatabaseManager::Instance();
  // Without a database the widgets keep whatever they displayed before.
  if (!db) return;
  if (nameTxt) nameTxt->set_text(PersianTextFixHelper::ToPersian(db->Profile.name, 50));
  if (levelValue) levelValue->set_text(std::to_string(db->CurrencyProfile.CurrentXPLevel()));
  if (levelSlider) levelSlider->set_fillAmount(db->CurrencyProfile.currentXPLevelComplete());
  if (scoreValue) scoreValue->set_text(StringHelper::MoneyFormat(db->CurrencyProfile.Score.Value()));
}

}  // namespace game
