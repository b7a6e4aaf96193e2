#include "ui/menus/SelectEnvPage.h"

#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadLocationManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "ui/framework/UIHelper.h"
#include "ui/menus/MenuCommon.h"

NL_REGISTER_COMPONENT(game::SelectEnvPage, "SelectEnvPage");
NL_REGISTER_PAGE(game::SelectEnvPage, game::PagesEnum::SelectEnv);

namespace game {

void SelectEnvPage::SelectLocation(int index) {
  Manager::MultiPlayerMode = false;
  if (RoadLocationManager* locations = RoadLocationManager::Instance())
    locations->currentLocationIndex = index;
  else
    platform::Log::Error("SelectEnvPage: no location selector; the location is not set");
  // The analytics environment numbers follow the locations (City 0 ... GrassLand 3).
  if (Manager* manager = Manager::Instance()) manager->selectEnvType = index;
}

void SelectEnvPage::StartRun() {
  menus::PlayClickNext();
  menus::LeaveMenuForRun();
  if (Manager* manager = Manager::Instance())
    manager->OpenGame();
  else
    platform::Log::Error("SelectEnvPage: no run manager; no run opens");
}

void SelectEnvPage::Awake() {
  UIPage<SelectEnvPage>::Awake();
  // The location first, so it is set before the run opens.
  for (int i = 0; i < kLocations && i < static_cast<int>(items.size()); ++i)
    if (items[static_cast<size_t>(i)])
      items[static_cast<size_t>(i)]->onClick.AddListener([i] { SelectLocation(i); });
  for (auto& item : items)
    if (item) item->onClick.AddListener([] { StartRun(); });
}

void SelectEnvPage::Start() {
  menus::SetText(cityTxt.get(), "City", true);
  menus::SetText(desertTxt.get(), "Desert", true);
  menus::SetText(mountainTxt.get(), "Mountain", true);
  menus::SetText(jungleTxt.get(), "Jungle", true);
  menus::SetText(questHeader.get(), "QuestHeader", true);
}

void SelectEnvPage::Show() {
  UIPage<SelectEnvPage>::Show();
  Manager* manager = Manager::Instance();
  const Quest::QuestStruct* quest = manager ? manager->DailyQuest.GetDailyQuest() : nullptr;
  if (!quest || manager->DailyQuest.done) {
    menus::SetActive(questRoot.get(), false);
    return;
  }
  menus::SetActive(questRoot.get(), true);
  // Quest texts are authored as typed: Persian ones are shaped here (Latin passes as is),
  // the description broken by words to fit, since shaped text must not be wrapped by the box.
  if (questTitle) {
    questTitle->set_text(UIHelper::ContentText(quest->GetTitle()));
    menus::SetFont(questTitle.get(), true);
  }
  if (questDesc) {
    questDesc->set_text(UIHelper::FitRightToLeft(questDesc.get(), UIHelper::ContentText(quest->GetDesc())));
    menus::SetFont(questDesc.get(), false);
  }
  if (questPrize) {
    questPrize->set_text(quest->GetPrizeText());
    menus::SetFont(questPrize.get(), false);
  }
}

}  // namespace game
