// The leaderboard against the test backend: the player's own value is submitted before
// every listing, the top list numbers its rows, the list around the player shows the
// server's ranks, names are cut and the player's row stands out; the game-type page's
// record submission and best scores; the check-point toast.
#include "PopupFixture.h"
#include "foundation/utility/StringHelper.h"
#include "gameplay/world/RoadLocationManager.h"
#include "ui/menus/SelectGamePlayTypePage.h"
#include "ui/popups/StatisticPopUp.h"

namespace game::testing_popups {
namespace {

// Gives each test a complete stored profile before any board is opened. The last listing test
// shows why: with an empty name and phone number the board does not stay open and the registration
// form appears in its place.
class LeaderboardTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // next line could run with db still null.
    if (HasFatalFailure()) return;
    db->Profile.UpdateProfile("MeTheRider", "09123456789");
  }
  // Opens the board as the menu would, then pumps frames until no request is queued or in progress
  // and at least one row object exists. The result of Pump is not checked, so a wait that runs out
  // still returns the board, and the tests' own assertions decide. Returns null when the panel
  // could not be made.
  LeaderboardPopUp* OpenBoard() {
    LeaderboardPopUp* board = Open<LeaderboardPopUp>(PagesEnum::Leaderboard);
    if (board)
      Pump([&] { return !sm->isProccessingRequests && sm->allrequests.empty() && board->Items.size() > 0; });
    // Gives the rows time to be filled in after the last reply: 0.2 s is 0.2 * 60 + 1 = 13 frames.
    Wait(0.2f);
    return board;
  }
  // Keeps the order of Items, so index 0 is the top visible row. Items may also hold inactive
  // rows, which is why the tests count this list and not Items itself. The pointers are borrowed
  // from the board.
  std::vector<LeaderboardItemController*> Shown(LeaderboardPopUp* b) const {
    std::vector<LeaderboardItemController*> out;
    for (auto& r : b->Items)
      if (r && r->root->activeSelf()) out.push_back(r.get());
    return out;
  }
};

TEST_F(LeaderboardTest, TheTopListSubmitsFirstAndNumbersItsRows) {
  // Scores fall by 50 from 1000 to 550; user3, with 850, is the one without a nickname.
  for (int i = 0; i < 10; ++i)
    server.AddRow("score",
                  {"user" + std::to_string(i), i == 3 ? "" : "Nick" + std::to_string(i), 1000 - i * 50});
  server.AddRow("score", {"longname", "ABCDEFGHIJKLMNOPQRST", 990});
  // 975 falls between 990 and 950, so the player is expected third, at index 2. It has to be set
  // before the board opens, because the submission happens while OpenBoard pumps.
  db->CurrencyProfile.Score.SetValue(975);
  LeaderboardPopUp* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->currentTable.leaderboardKey, board->scoreTable.leaderboardKey);
  EXPECT_EQ(server.ScoreOf("score", User()), 975) << "the player's value went first";
  const auto rows = Shown(board);
  // Twelve entries exist by now (ten users, longname and the player), but the top list shows
  // seven.
  ASSERT_EQ(rows.size(), 7u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->rankTxt->text(), std::to_string(i + 1));
  // 1000 user0, 990 longname, 975 me, 950 user1, 900 user2, 850 user3 (no nickname), 800 user4
  EXPECT_EQ(rows[1]->nameTxt->text(), "ABCDEFGHIJKLMNOP") << "cut to 16 characters";
  EXPECT_EQ(rows[5]->nameTxt->text(), "user3") << "no nickname: the user name";
  EXPECT_EQ(rows[2]->nameTxt->text(), "MeTheRider");
  // The highlight replaces the line colour on the player's row. The rows after it follow their
  // zero-based index: 3 takes the odd colour and 4 the even one.
  EXPECT_TRUE(rows[2]->FX->activeSelf());
  EXPECT_EQ(rows[2]->BGImg->color(), board->highLightColor);
  EXPECT_EQ(rows[2]->nameTxt->color(), board->TextColorMe);
  EXPECT_FALSE(rows[3]->FX->activeSelf());
  EXPECT_EQ(rows[3]->nameTxt->color(), board->TextColorOthers);
  EXPECT_EQ(rows[3]->BGImg->color(), board->oddLineColor);
  EXPECT_EQ(rows[4]->BGImg->color(), board->evenLineColor);
  EXPECT_FALSE(board->loadingAnimator->gameObject()->activeSelf());
}

TEST_F(LeaderboardTest, TheListAroundThePlayerShowsTheServersRanks) {
  // The tenth entry (i = 9) has 1910 and the eleventh (i = 10) has 1900, so 1905 makes the player
  // number 11.
  for (int i = 0; i < 20; ++i)
    server.AddRow("score", {"u" + std::to_string(i), "N" + std::to_string(i), 2000 - i * 10});
  db->CurrencyProfile.Score.SetValue(1905);  // between the 10th and 11th
  LeaderboardPopUp* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  board->showMyPositionBtn->onClick.Invoke();
  // Checked before any frame is pumped: the two buttons swap at the press itself, not when the
  // reply arrives.
  EXPECT_FALSE(board->showMyPositionBtn->interactable());
  EXPECT_TRUE(board->showTopTenBtn->interactable());
  ASSERT_TRUE(Drain());
  Wait(0.2f);
  const auto rows = Shown(board);
  // Five rows with the player in the middle: ranks 9 to 13, so index 0 shows 9 and index 2 shows
  // 11. Numbering by position, as in the top list, would give 1 and 3 here.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0]->rankTxt->text(), "9");
  EXPECT_EQ(rows[2]->rankTxt->text(), "11");
  EXPECT_TRUE(rows[2]->FX->activeSelf());
}

TEST_F(LeaderboardTest, TheCityTimeTrialBoardReceivesTheCurrentLocationsRecord) {
  ASSERT_GE(db->gameTimeTrialData.size(), 2u);
  // The record goes to the board in thousandths as a whole number: 12.5 becomes 12500. The entry
  // is picked by currentLocationIndex, so index 1 here must match the index set on the location
  // manager below.
  db->gameTimeTrialData[1].RecordDistance = 12.5f;
  platform::GameObject* go = platform::GameObject::Create("Locations");
  RoadLocationManager* loc = go->AddComponent<RoadLocationManager>();
  loc->currentLocationIndex = 1;  // the desert
  LeaderboardPopUp* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  board->cityRecordBtn->onClick.Invoke();
  ASSERT_TRUE(Drain());
  EXPECT_EQ(server.ScoreOf(board->cityRecordTable.leaderboardKey, User()), 12500);
  EXPECT_TRUE(board->cityRecordArrow->activeSelf());
  EXPECT_FALSE(board->scoreLeaderboardArrow->activeSelf());
}

TEST_F(LeaderboardTest, TheGameTypePageSubmitsGrownRecordsToTheLocationsBoardsAndShowsTheirBest) {
  ASSERT_GE(db->gameTimeTrialData.size(), 2u);
  ASSERT_GE(db->gameRaceGroupData.size(), 2u);
  RoadLocationManager* loc = platform::GameObject::Create("Locations")->AddComponent<RoadLocationManager>();
  loc->currentLocationIndex = 1;  // the desert's boards
  // The two records are sent on different scales: the time trial distance times 1000 (2.5 becomes
  // 2500), the race record as it is (3 stays 3).
  db->gameTimeTrialData[1].RecordDistance = 2.5f;
  db->gameRaceGroupData[1].record = 3;
  // Both rows beat the player's own values, so the 9000 and 40 expected on the page can only have
  // come from the server.
  server.AddRow("timetrial_desert", {"best", "Best", 9000});
  server.AddRow("race_desert", {"best", "Best", 40});
  SelectGamePlayTypePage* page = SelectGamePlayTypePage::Instance();
  ASSERT_NE(page, nullptr) << "built from its template";
  page->Show();
  // Must be checked before Drain, while no reply can have replaced the placeholder.
  EXPECT_EQ(page->TimetrialBestRecod->text(), "--") << "while the board is asked";
  ASSERT_TRUE(Drain());
  Wait(0.2f);
  EXPECT_EQ(server.ScoreOf("timetrial_desert", User()), 2500);
  EXPECT_EQ(server.ScoreOf("race_desert", User()), 3);
  EXPECT_EQ(page->TimetrialBestRecod->text(), StringHelper::MoneyFormat(9000));
  EXPECT_EQ(page->RaceBestRecod->text(), StringHelper::MoneyFormat(40));
  EXPECT_FALSE(page->loadingAnimatorTimetrial->activeSelf());
  EXPECT_FALSE(page->loadingAnimatorRace->activeSelf());

  // Nothing grew: the page shows the best it fetched and asks nothing.
  const size_t hits = server.hitCount();
  page->Show();
  ASSERT_TRUE(Drain());
  EXPECT_EQ(server.hitCount(), hits);
  EXPECT_EQ(page->TimetrialBestRecod->text(), StringHelper::MoneyFormat(9000));
}

TEST_F(LeaderboardTest, AFailedListingLeavesTheRowsHiddenAndTheIndicatorOff) {
  // The fault has to be in place before the board opens, since opening it is what sends the
  // listing request.
  server.Script("leaderboard/tops", testsupport::BackendServer::Fault::ServerError);
  LeaderboardPopUp* board = OpenBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Drain());
  Wait(0.2f);
  EXPECT_TRUE(Shown(board).empty());
  EXPECT_FALSE(board->loadingAnimator->gameObject()->activeSelf());
}

TEST_F(LeaderboardTest, WithoutACompleteProfileTheFormOpensInstead) {
  db->Profile.UpdateProfile("", "");
  // Uses Open and not OpenBoard, which would go on pumping for rows that are not expected here
  // until its time ran out.
  LeaderboardPopUp* board = Open<LeaderboardPopUp>(PagesEnum::Leaderboard);
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->show);
  LoginRegister* form = LoginRegister::Cached();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->show);
  // The board's Hide lies above the form's on the back stack: two steps close both.
  BackManager::Instance()->ApplyBack();
  BackManager::Instance()->ApplyBack();
  Wait(0.8f);
  EXPECT_FALSE(form->show);
}

// Follows the toast by elapsed time: the distance has finished counting after 0.9 s, the next
// level (2 + 1 = 3) shows by about 2.4 s, and by about 3.9 s the toast has closed with no input.
// Changing the toast's timings means changing these waits too.
TEST_F(LeaderboardTest, TheCheckPointToastCountsUpAndClosesItself) {
  StatisticPopUp* toast = StatisticPopUp::Instance();
  ASSERT_NE(toast, nullptr) << "built from its template";
  StatisticPopUp::StatisticsClass point;
  point.level = 2;
  point.distance = 3.14159f;
  point.score = 31;
  toast->Show(point);
  EXPECT_TRUE(toast->show);
  EXPECT_NE(toast->levelTxt->text().find('2'), std::string::npos);
  Wait(0.9f);
  EXPECT_NE(toast->distanceTxt->text().find("3.14"), std::string::npos) << toast->distanceTxt->text();
  EXPECT_EQ(toast->distanceTxt->text().find("3.142"), std::string::npos) << "truncated to two decimals";
  Wait(1.5f);
  EXPECT_NE(toast->nextLevelTxt->text().find('3'), std::string::npos) << toast->nextLevelTxt->text();
  Wait(1.5f);
  EXPECT_FALSE(toast->show) << "closes itself";
  // The extra decimals are cut, not rounded: 2.999 gives 2.99 where rounding would give 3.00. A
  // whole number is shown without decimals.
  EXPECT_EQ(StatisticPopUp::DistanceText(2.999f), "2.99");
  EXPECT_EQ(StatisticPopUp::DistanceText(4.f), "4");
}

}  // namespace
}  // namespace game::testing_popups
