/*
 * Lists players' scores on a popup with several boards, either the top of the board or the rows
 * around the player. Choosing a board copies its table into the current one, and each request then
 * runs in a fixed chain: submit the player's own value, ask the server for rows, fill the row
 * objects. Those row objects are created once and reused, hidden whenever a new request starts.
 * Opening the popup needs a registered and completed profile; otherwise the player is sent to the
 * form or the connection dialog.
 */
#include "ui/popups/LeaderboardPopUp.h"

#include <algorithm>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/StringHelper.h"
#include "foundation/utility/Utf8Text.h"
#include "gameplay/world/RoadLocationManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/backend/ServerManager.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/Widgets.h"
#include "ui/popups/LoginRegister.h"

NL_REGISTER_COMPONENT(game::LeaderboardItemController, "LeaderboardItemController");
NL_REGISTER_COMPONENT(game::LeaderboardItem, "LeaderboardItem");
NL_REGISTER_COMPONENT(game::LeaderboardPopUp, "LeaderboardPopUp");
NL_REGISTER_PAGE(game::LeaderboardPopUp, game::PagesEnum::Leaderboard);

namespace game {

namespace {

// Row count asked of the server for the top list; how many can be shown also depends on the row
// objects created.
constexpr int kTopRows = 7;
// Counted in decoded characters, not bytes, so a cut never splits a multi-byte letter.
constexpr size_t kNameChars = 16;

using widgets::SetActive;

int CurrentLocation() {
  RoadLocationManager* loc = RoadLocationManager::Instance();
  return loc ? loc->currentLocationIndex : 0;
}

// An empty result means no known user; List relies on that to highlight nobody.
std::string UserName() {
  DatabaseManager* db = DatabaseManager::Instance();
  return db ? db->Profile.userName : std::string();
}

}  // namespace

// ---------------------------------------------------------------- rows

void LeaderboardItemController::Show(int rank, const std::string& name, int value,
                                     const platform::Color& BGColor, const platform::Color& TextColor,
                                     bool isME) {
  // Rows are reused, so the highlight of the previous entry goes off before the row appears and
  // comes back last, only for the player's own row.
  SetActive(FX, false);
  SetActive(root, true);
  if (BGImg) BGImg->set_color(BGColor);
  if (rankTxt) rankTxt->set_text(StringHelper::MoneyFormat(rank));
  if (valueTxt) valueTxt->set_text(StringHelper::MoneyFormat(value));
  if (nameTxt) nameTxt->set_text(name);
  for (auto* t : {rankTxt.get(), nameTxt.get(), valueTxt.get()})
    if (t) t->set_color(TextColor);
  SetActive(FX, isME);
}

void LeaderboardItemController::Hide() {
  SetActive(root, false);
}

void LeaderboardItem::Set(const platform::Color& colour, const std::string& name, int score) {
  if (bgImg) bgImg->set_color(colour);
  if (nameTxt) nameTxt->set_text(name);
  if (scoreTxt) scoreTxt->set_text(std::to_string(score));
}

// ---------------------------------------------------------------- boards

int LeaderboardPopUp::Table::GetValue() const {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return 0;
  const int loc = CurrentLocation();
  switch (type) {
    case TableType::scoreLeaderboard:
      return db->CurrencyProfile.Score.Value();
    case TableType::TimeTrialRecord: {
      // Must precede the clamp, whose upper bound would be -1 for an empty list, below its lower
      // bound.
      if (db->gameTimeTrialData.empty()) return 0;
      // A location past the end uses the last entry: location 5 with 3 entries reads entry 2.
      const int i = std::clamp(loc, 0, static_cast<int>(db->gameTimeTrialData.size()) - 1);
      return db->gameTimeTrialData[static_cast<size_t>(i)].GetLeaderboardDistance();
    }
    case TableType::RaceRecord: {
      if (db->gameRaceGroupData.empty()) return 0;
      const int i = std::clamp(loc, 0, static_cast<int>(db->gameRaceGroupData.size()) - 1);
      return db->gameRaceGroupData[static_cast<size_t>(i)].GetRecord();
    }
  }
  return 0;
}

// Location 0 has its own board; all other locations share one.
const LeaderboardPopUp::Table& LeaderboardPopUp::GetLoactionTimetrialTable(int location) const {
  return location == 0 ? cityRecordTable : DesertEndworldRecordTable;
}

const LeaderboardPopUp::Table& LeaderboardPopUp::GetLoactionRaceTable(int location) const {
  return location == 0 ? cityRaceRecordTable : DesertEndworldRaceRecordTable;
}

void LeaderboardPopUp::Awake() {
  UIPageMinimal<LeaderboardPopUp>::Awake();
  if (scoreLeaderboardBtn) scoreLeaderboardBtn->onClick.AddListener([this] { SetTable(scoreTable); });
  if (cityRecordBtn) cityRecordBtn->onClick.AddListener([this] { SetTable(cityRecordTable); });
}

void LeaderboardPopUp::Start() {
  Init();
}

// Called from both Start and Show, whichever comes first. The flag keeps a second call from adding
// the listeners and the rows again.
void LeaderboardPopUp::Init() {
  if (initDone_) return;
  initDone_ = true;
  if (showTopTenBtn) showTopTenBtn->onClick.AddListener([this] { GetLeaderboard(); });
  if (showMyPositionBtn) showMyPositionBtn->onClick.AddListener([this] { GetUserNearLeaderboard(); });
  platform::Transform* parent = itemParent ? itemParent.get() : transform();
  for (int i = 0; i < itemCount; ++i) {
    platform::GameObject* go = platform::Resources::Instantiate(itemTemplate, parent);
    if (!go) break;
    go->transform()->set_localScale(platform::Vector3(1.f));
    // Rows stack down from the top of their parent, one row height apart.
    if (auto* rect = go->GetComponent<platform::RectTransform>()) {
      const float h = rect->sizeDelta().y;
      // The half row puts the centre of each row in place: with a height of 80 the rows sit at
      // -40, -120, -200.
      rect->set_anchoredPosition({0.f, -h * (static_cast<float>(i) + 0.5f)});
    }
    LeaderboardItemController* row = go->GetComponent<LeaderboardItemController>();
    // All rows come from one template, so if one lacks the controller the rest would too, and the
    // loop ends.
    if (!row) {
      platform::Destroy(go);
      break;
    }
    row->Hide();
    Items.emplace_back(row);
  }
}

// Three outcomes: a registered, complete profile opens the board; a registered but incomplete one
// gets the profile form; an unregistered one gets the connection dialog while the server
// connection is initialised again.
void LeaderboardPopUp::Show() {
  DatabaseManager* db = DatabaseManager::Instance();
  const bool registered = db && db->Profile.registered();
  const bool complete = db && db->Profile.completedProfile();
  if (registered && complete) {
    UIPageMinimal<LeaderboardPopUp>::Show();
    // The rows must exist before SetTable requests data to fill them.
    Init();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->EventOpeningPage("Leaderboard");
    SetTable(scoreTable);
    return;
  }
  Hide();
  if (registered) {
    LoginRegister* form = LoginRegister::Instance();
    if (!form) return;
    if (BackManager* back = BackManager::Instance()) {
      // The back action may run much later, so it holds a reference that turns empty if the form
      // is destroyed.
      platform::Ref<LoginRegister> f(form);
      back->AddAction([f] {
        if (f) f->Hide();
      });
    }
    form->Show();
    return;
  }
  if (UIHelper* helper = UIHelper::Instance()) helper->ShowInternetConncetion({});
  if (ServerManager* server = ServerManager::instance()) server->Init();
}

void LeaderboardPopUp::Hide() {
  UIPageMinimal<LeaderboardPopUp>::Hide();
  HideRows();
}

void LeaderboardPopUp::HideRows() {
  for (auto& row : Items)
    if (row) row->Hide();
}

void LeaderboardPopUp::Loading(bool on) {
  if (!loadingAnimator) return;
  loadingAnimator->gameObject()->SetActive(on);
  if (on) loadingAnimator->Play(UIHelper::ShowStateAnimation);
}

void LeaderboardPopUp::SetTable(const Table& table) {
  // A table's name is its title's key in the text store.
  if (headerTitle)
    if (UIHelper* helper = UIHelper::Instance())
      headerTitle->set_text(helper->Text(table.name, headerTitle.get(), true));
  // Set before the request, which takes both the board key and the submitted value from
  // currentTable.
  currentTable = table;
  HideRows();
  GetLeaderboard();
  // The two arrows belong to the score and time-trial boards; a race board leaves them as they
  // were.
  if (table.type != TableType::RaceRecord) {
    SetActive(scoreLeaderboardArrow, table.type == TableType::scoreLeaderboard);
    SetActive(cityRecordArrow, table.type == TableType::TimeTrialRecord);
  }
}

void LeaderboardPopUp::GetLeaderboard() {
  RequestRows(false);
}

void LeaderboardPopUp::GetUserNearLeaderboard() {
  RequestRows(true);
}

// Common path of both lists. Old rows are hidden and the loading animation runs until List is
// called with the reply.
void LeaderboardPopUp::RequestRows(bool aroundMe) {
  // The button of the list on show is off and its arrow on; the other list's the reverse.
  if (showTopTenBtn) showTopTenBtn->set_interactable(aroundMe);
  SetActive(showTopArrow, !aroundMe);
  if (showMyPositionBtn) showMyPositionBtn->set_interactable(!aroundMe);
  SetActive(showMyPositionArrow, aroundMe);
  Loading(true);
  HideRows();
  // Replies arrive later, when the popup may be gone; the reference is tested in each callback
  // before use.
  platform::Ref<LeaderboardPopUp> self(this);
  // The rows are requested only after the submission has been answered, so the list can already
  // include the player's latest value.
  SendScore([self, aroundMe] {
    LeaderboardPopUp* p = self.get();
    if (!p) return;
    auto list = [self, aroundMe](const RowsReply& reply) {
      if (!self) return;
      if (aroundMe)
        self->ShowMyPos(reply);
      else
        self->ShowItems(reply);
    };
    ServerManager* server = ServerManager::instance();
    // With no server an empty reply takes the usual path, which switches the loading animation
    // off.
    if (!server)
      list(RowsReply{});
    else if (aroundMe)
      server->CommandGetUserLeaderboardNear(p->currentTable.leaderboardKey, UserName(), list);
    else
      server->CommandGetLeaderboard(p->currentTable.leaderboardKey, UserName(), kTopRows, list);
  });
}

// Runs the continuation in either case: directly without a server, otherwise from the submission's
// reply.
void LeaderboardPopUp::SendScore(std::function<void()> then) {
  DatabaseManager* db = DatabaseManager::Instance();
  const std::string user = db ? db->Profile.userName : std::string();
  const std::string nick = db ? db->Profile.name : std::string();
  ServerManager* server = ServerManager::instance();
  if (!server) {
    if (then) then();
    return;
  }
  server->CommandSendScore(currentTable.leaderboardKey, user, nick, currentTable.GetValue(),
                           [then](const backend::ServerCallback<>&) {
                             // Listed whether the submission worked or not.
                             if (then) then();
                           });
}

void LeaderboardPopUp::ShowItems(const RowsReply& reply) {
  List(reply, false);
}

void LeaderboardPopUp::ShowMyPos(const RowsReply& reply) {
  List(reply, true);
}

// Fills as many rows as both the reply and the row objects allow; the others stay hidden from the
// request. The animation stops first, so a failed or empty reply leaves a blank board and not an
// endless wait.
void LeaderboardPopUp::List(const RowsReply& reply, bool serverRanks) {
  Loading(false);
  if (!reply.successful || reply.data.empty()) return;
  const std::string me = UserName();
  for (size_t i = 0; i < Items.size() && i < reply.data.size(); ++i) {
    const backend::LeaderboardRecord& r = reply.data[i];
    const bool isMe = !me.empty() && r.username == me;
    std::u32string name = utf8::Decode(r.nickname.empty() ? r.username : r.nickname);
    // Cut before the Persian conversion, so the limit applies to the name as stored: a 20-letter
    // name keeps its first 16.
    if (name.size() > kNameChars) name.resize(kNameChars);
    const std::string shown = PersianTextFixHelper::ToPersian(utf8::Encode(name), 50);
    // The top list starts at first place, so position gives the rank: index 2 is rank 3. Rows
    // around the player can start anywhere and need the server's rank.
    const int rank = serverRanks ? r.rank : static_cast<int>(i) + 1;
    const platform::Color bg = GetColor(static_cast<int>(i), isMe);
    if (Items[i]) Items[i]->Show(rank, shown, r.score, bg, isMe ? TextColorMe : TextColorOthers, isMe);
  }
}

// The player's own colour wins over the striping. Counting starts at 0, so the first row takes the
// even colour and the second the odd one.
platform::Color LeaderboardPopUp::GetColor(int counter, bool highLight) const {
  if (highLight) return highLightColor;
  return counter % 2 == 1 ? oddLineColor : evenLineColor;
}

}  // namespace game
