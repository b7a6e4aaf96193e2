/*
 * Shows the player's records at the chosen location beside the top score of its boards, and starts
 * a time trial or a group race there. Show compares each record with the value last sent for that
 * location. A higher one goes through SubmitThenTopRow, whose answer comes back to
 * ShowTimetrialRecord or ShowRaceRecord; otherwise the cached top score is written. The caches are
 * sized from the database tables in Awake, are indexed by location and live only as long as the
 * page.
 */
#include "ui/menus/SelectGamePlayTypePage.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/StringHelper.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadLocationManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "services/backend/ServerManager.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/Widgets.h"
#include "ui/menus/MenuCommon.h"
#include "ui/popups/LeaderboardPopUp.h"

NL_REGISTER_COMPONENT(game::SelectGamePlayTypePage, "SelectGamePlayTypePage");
NL_REGISTER_PAGE(game::SelectGamePlayTypePage, game::PagesEnum::SelectGamePlayType);

namespace game {

namespace {

// Takes finished text such as "--" or a formatted number, unlike menus::SetText, which takes a
// text key.
constexpr auto& Write = widgets::SetText;

// Submits the player's value to board `key` and, when that reply arrives, successful or
// not, asks for the board's top row; `show` hears success and that row's score (-1
// without rows). Without a backend client or a board the answer is a failure at once,
// so the loading indicator never waits for nothing.
void SubmitThenTopRow(const std::string& key, const std::string& user, const std::string& nick, int score,
                      std::function<void(bool, int)> show) {
  ServerManager* server = ServerManager::instance();
  if (!server || key.empty()) {
    if (key.empty()) platform::Log::Error("SelectGamePlayTypePage: no leaderboard for this location");
    show(false, -1);
    return;
  }
  // The lambda keeps its own copies of the strings, as the reply can come after this function has
  // returned.
  server->CommandSendScore(key, user, nick, score, [key, user, show](const ServerManager::ServerCallback&) {
    // Fetched again because the client may have gone by the time the reply arrives.
    ServerManager* s = ServerManager::instance();
    if (!s) {
      show(false, -1);
      return;
    }
    s->CommandGetLeaderboard(key, user, 1, [show](const ServerManager::RecordsReply& reply) {
      const bool ok = reply.successful;
      // A successful reply without rows yields true and -1, which the Show...Record methods treat
      // like a failure.
      show(ok, ok && !reply.data.empty() ? reply.data.front().score : -1);
    });
  });
}

template <class T>
bool InRange(const std::vector<T>& v, int i) {
  // The sign is tested first; a negative index cast to size_t would become a huge one.
  return i >= 0 && i < static_cast<int>(v.size());
}

}  // namespace

// A record of 3 in 12 levels gives 0.25, and a count of zero or less gives 0. The result is not
// capped: 15 in 12 gives 1.25.
float SelectGamePlayTypePage::Progress(int record, int count) {
  if (count <= 0) return 0.f;
  const float p = static_cast<float>(record) / static_cast<float>(count);
  return std::isfinite(p) ? p : 0.f;
}

int SelectGamePlayTypePage::Location() const {
  RoadLocationManager* locations = RoadLocationManager::Instance();
  // Without a location manager the page falls back to location 0.
  return locations ? locations->currentLocationIndex : 0;
}

void SelectGamePlayTypePage::Awake() {
  UIPage<SelectGamePlayTypePage>::Awake();
  DatabaseManager* db = DatabaseManager::Instance();
  const size_t trials = db ? db->gameTimeTrialData.size() : 0;
  const size_t races = db ? db->gameRaceGroupData.size() : 0;
  // Starting from 0 makes any record above zero count as new on the first show. Without a database
  // the caches stay empty, and InRange then keeps Show away from them.
  cachedTimetrialScore.assign(trials, 0.f);
  cachedTimetrialBestScore.assign(trials, 0);
  cachedRaceMyScore.assign(races, 0);
  cachedRaceBestScore.assign(races, 0);
  if (timeTrialBtn)
    timeTrialBtn->onClick.AddListener([] {
      menus::LeaveMenuForRun();
      if (Manager* manager = Manager::Instance()) manager->OpenGameTimeTrial();
    });
  if (gameRaceGroupBtn)
    gameRaceGroupBtn->onClick.AddListener([] {
      DatabaseManager* data = DatabaseManager::Instance();
      Manager* manager = Manager::Instance();
      // At XP level 1 with no time-trial round played the pop-up appears instead of the race; one
      // played round or level 2 opens the way. A missing manager counts as no round played.
      if (data && data->CurrencyProfile.CurrentXPLevel() <= 1 &&
          (!manager || manager->timetrialRoundPlayed <= 0)) {
        if (UIHelper* helper = UIHelper::Instance()) helper->ShowPopForceFirstLocation();
        return;
      }
      menus::LeaveMenuForRun();
      if (manager) manager->OpenGameRaceGroup();
    });
  Write(TimetrialBestRecod, "");
  Write(RaceBestRecod, "");
}

void SelectGamePlayTypePage::Show() {
  UIPage<SelectGamePlayTypePage>::Show();
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return;
  const int L = Location();
  const std::string& user = db->Profile.userName;
  const std::string& nick = db->Profile.name;

  if (InRange(db->gameTimeTrialData, L) && InRange(cachedTimetrialScore, L)) {
    const GameTimeTrialData& record = db->gameTimeTrialData[static_cast<size_t>(L)];
    // An equal record is not sent again: with 1200 cached, 1200 takes the cached branch and 1350
    // is submitted. The comparison uses RecordDistance on both sides, although the board receives
    // GetLeaderboardDistance.
    if (cachedTimetrialScore[static_cast<size_t>(L)] < record.RecordDistance) {
      menus::SetActive(loadingAnimatorTimetrial.get(), true);
      Write(TimetrialBestRecod, "--");
      LeaderboardPopUp* board = LeaderboardPopUp::Instance();
      const std::string key = board ? board->GetLoactionTimetrialTable(L).leaderboardKey : std::string();
      // The reply may outlive the page, so the lambda holds a Ref and checks it instead of
      // capturing this.
      platform::Ref<SelectGamePlayTypePage> self(this);
      SubmitThenTopRow(key, user, nick, record.GetLeaderboardDistance(), [self](bool ok, int score) {
        if (SelectGamePlayTypePage* page = self.get()) page->ShowTimetrialRecord(ok, score);
      });
      // Stored on sending, not on the reply, so reopening the page while the request is under way
      // does not send the same record twice.
      cachedTimetrialScore[static_cast<size_t>(L)] = record.RecordDistance;
    } else if (cachedTimetrialBestScore[static_cast<size_t>(L)] != 0) {
      Write(TimetrialBestRecod, StringHelper::MoneyFormat(cachedTimetrialBestScore[static_cast<size_t>(L)]));
    }
    Write(TimetrialMyRecod, StringHelper::MoneyFormat(record.GetLeaderboardDistance()));
  }

  // Same scheme as the time trial, with GetRecord serving both as the value compared and the value
  // sent.
  if (InRange(db->gameRaceGroupData, L) && InRange(cachedRaceMyScore, L)) {
    const GameRaceGroupData& record = db->gameRaceGroupData[static_cast<size_t>(L)];
    if (cachedRaceMyScore[static_cast<size_t>(L)] < record.GetRecord()) {
      menus::SetActive(loadingAnimatorRace.get(), true);
      Write(RaceBestRecod, "--");
      LeaderboardPopUp* board = LeaderboardPopUp::Instance();
      const std::string key = board ? board->GetLoactionRaceTable(L).leaderboardKey : std::string();
      platform::Ref<SelectGamePlayTypePage> self(this);
      SubmitThenTopRow(key, user, nick, record.GetRecord(), [self](bool ok, int score) {
        if (SelectGamePlayTypePage* page = self.get()) page->ShowRaceRecord(ok, score);
      });
      cachedRaceMyScore[static_cast<size_t>(L)] = record.GetRecord();
    } else if (cachedRaceBestScore[static_cast<size_t>(L)] != 0) {
      // A cached 0 stands for no top score yet and leaves the label as it was.
      Write(RaceBestRecod, StringHelper::MoneyFormat(cachedRaceBestScore[static_cast<size_t>(L)]));
    }
    Write(RaceMyRecod, StringHelper::MoneyFormat(record.GetRecord()));

    // With a record of 4 in 10 levels the slider stands at 0.4, the label reads 5 and the
    // background is 40 % of the way to the end colour.
    const int r = record.GetRecord();
    const int n = record.GetLevelCount();
    const float progress = Progress(r, n);
    if (progressSlider) progressSlider->set_value(progress);
    Write(progressLevel, std::to_string(r + 1));
    if (progressSliderBG)
      progressSliderBG->set_color(
          platform::Color::Lerp(progressStartColor, progressEndColor, std::clamp(progress, 0.f, 1.f)));
  }
}

void SelectGamePlayTypePage::ShowTimetrialRecord(bool success, int firstScore) {
  // Switched off before the result is looked at, so a failure ends the loading indicator too.
  menus::SetActive(loadingAnimatorTimetrial.get(), false);
  // A failure or a score of -1 leaves the cache alone, so an earlier top score survives for the
  // next show.
  if (!success || firstScore < 0) {
    Write(TimetrialBestRecod, "--");
    return;
  }
  const int L = Location();
  if (InRange(cachedTimetrialBestScore, L)) cachedTimetrialBestScore[static_cast<size_t>(L)] = firstScore;
  Write(TimetrialBestRecod, StringHelper::MoneyFormat(firstScore));
}

void SelectGamePlayTypePage::ShowRaceRecord(bool success, int firstScore) {
  menus::SetActive(loadingAnimatorRace.get(), false);
  if (!success || firstScore < 0) {
    Write(RaceBestRecod, "--");
    return;
  }
  const int L = Location();
  // The range check covers the cache only; the label is written either way.
  if (InRange(cachedRaceBestScore, L)) cachedRaceBestScore[static_cast<size_t>(L)] = firstScore;
  Write(RaceBestRecod, StringHelper::MoneyFormat(firstScore));
}

}  // namespace game
