/*
 * Declares a leaderboard page, the row components behind its list, and a small Table record that
 * describes one board. The page carries five configured boards plus the current one, and a reply
 * of records goes to ShowItems or ShowMyPos, which take the same type as the private List. Each
 * class with bound members, Table included, offers them through a Fields template that pairs every
 * listed member with a string key. The block at the end gives TableType its names.
 */
#pragma once
// The backend's leaderboards: before every listing the player's own value for the shown
// board is submitted, then either the top rows or the rows around the player are listed.
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/backend/ServerRecords.h"
#include "ui/framework/UIPage.h"

namespace game {

// One row of the leaderboard.
class LeaderboardItemController : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> root;
  platform::Ref<platform::Image> BGImg;
  platform::Ref<platform::Text> rankTxt, nameTxt, valueTxt;
  platform::Ref<platform::GameObject> FX;

  // Both colours arrive with the call and the row has no colour member of its own, so striping and
  // highlighting are decided by the caller.
  void Show(int rank, const std::string& name, int value, const platform::Color& BGColor,
            const platform::Color& TextColor, bool isME);
  void Hide();

  // Any visitor callable with a key and a member works here. Members are passed as non-const
  // references, so a visitor may read or overwrite them. The key is a separate string: renaming a
  // member does not rename its key.
  template <class V>
  void Fields(V& v) {
    v("root", root);
    v("BGImg", BGImg);
    v("rankTxt", rankTxt);
    v("nameTxt", nameTxt);
    v("valueTxt", valueTxt);
    v("FX", FX);
  }
};

// A simpler row view that nothing fills.
class LeaderboardItem : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> bgImg;
  platform::Ref<platform::Text> nameTxt, scoreTxt;

  void Set(const platform::Color& colour, const std::string& name, int score);

  template <class V>
  void Fields(V& v) {
    v("bgImg", bgImg);
    v("nameTxt", nameTxt);
    v("scoreTxt", scoreTxt);
  }
};

// The page passes itself as the template argument, so the base is instantiated separately for each
// page class.
class LeaderboardPopUp : public UIPageMinimal<LeaderboardPopUp> {
 public:
  static inline const std::string PageAddress = "LeaderboardPopUp";

  using RowsReply = backend::ServerCallback<std::vector<backend::LeaderboardRecord>>;

  // The values run from 0 without gaps, in the order of the strings in EnumNames below; add or
  // move an entry in both places.
  enum class TableType : int32_t { scoreLeaderboard = 0, TimeTrialRecord = 1, RaceRecord = 2 };

  struct Table {
    std::string name;
    std::string leaderboardKey;
    // A table whose type is never set counts as the score board. Because GetValue returns an int,
    // the time-trial scaling keeps three decimals: 12.5 is submitted as 12500.
    TableType type = TableType::scoreLeaderboard;

    // What the player submits to this board: the experience score, or the current
    // location's time-trial distance (x 1000) or race record.
    int GetValue() const;

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("leaderboardKey", leaderboardKey);
      v("type", type);
    }
  };

  platform::Prefab itemTemplate;
  // Not listed in Fields, and neither is currentTable: a visitor never sees them, so they hold
  // only what code puts there at run time.
  std::vector<platform::Ref<LeaderboardItemController>> Items;
  int32_t itemCount = 7;
  platform::Ref<platform::Transform> itemParent;
  platform::Ref<platform::Button> scoreLeaderboardBtn, cityRecordBtn, showTopTenBtn, showMyPositionBtn;
  platform::Ref<platform::GameObject> scoreLeaderboardArrow, cityRecordArrow, showTopArrow,
      showMyPositionArrow;
  platform::Ref<platform::Text> headerTitle;
  platform::Color oddLineColor{0.18f, 0.2f, 0.26f, 1.f}, evenLineColor{0.24f, 0.26f, 0.33f, 1.f},
      highLightColor{0.45f, 0.3f, 0.05f, 1.f};
  platform::Color TextColorOthers{1.f, 1.f, 1.f, 1.f};
  // Channels are fractions of 255: 0.92156863 is 235/255 and 0.015686275 is 4/255, giving 255,
  // 235, 4 at full opacity.
  platform::Color TextColorMe{1.f, 0.92156863f, 0.015686275f, 1.f};
  platform::Ref<platform::Animator> loadingAnimator;
  Table scoreTable, cityRecordTable, cityRaceRecordTable, DesertEndworldRecordTable,
      DesertEndworldRaceRecordTable;
  // Held by value: assigning a board copies its name, key and type, and later edits to the source
  // board do not show here.
  Table currentTable;

  void Awake() override;
  void Start() override;
  void Show() override;
  void Hide() override;
  void SetTable(const Table& table);
  void GetLeaderboard();
  void GetUserNearLeaderboard();
  // The continuation is taken by value, so it can be kept beyond this call and run once the
  // submission is over.
  void SendScore(std::function<void()> then);
  void ShowItems(const RowsReply& reply);
  void ShowMyPos(const RowsReply& reply);
  platform::Color GetColor(int counter, bool highLight) const;
  // The time-trial and the race board of a location: the city's at 0, the desert's at any
  // other location.
  const Table& GetLoactionTimetrialTable(int location) const;
  const Table& GetLoactionRaceTable(int location) const;

  template <class V>
  void Fields(V& v) {
    PageFields(v);
    v("itemTemplate", itemTemplate);
    v("itemCount", itemCount);
    v("itemParent", itemParent);
    v("scoreLeaderboardBtn", scoreLeaderboardBtn);
    v("scoreLeaderboardArrow", scoreLeaderboardArrow);
    v("cityRecordBtn", cityRecordBtn);
    v("cityRecordArrow", cityRecordArrow);
    v("showTopTenBtn", showTopTenBtn);
    v("showTopArrow", showTopArrow);
    v("showMyPositionBtn", showMyPositionBtn);
    v("showMyPositionArrow", showMyPositionArrow);
    v("headerTitle", headerTitle);
    v("oddLineColor", oddLineColor);
    v("evenLineColor", evenLineColor);
    v("highLightColor", highLightColor);
    v("TextColorOthers", TextColorOthers);
    v("TextColorMe", TextColorMe);
    v("loadingAnimator", loadingAnimator);
    v("scoreTable", scoreTable);
    v("cityRecordTable", cityRecordTable);
    v("cityRaceRecordTable", cityRaceRecordTable);
    v("DesertEndworldRecordTable", DesertEndworldRecordTable);
    v("DesertEndworldRaceRecordTable", DesertEndworldRaceRecordTable);
  }

 private:
  void Init();
  // Sends the score, then asks for the top rows or the rows around the player.
  void RequestRows(bool aroundMe);
  void HideRows();
  void Loading(bool on);
  void List(const RowsReply& reply, bool serverRanks);
  bool initDone_ = false;
};

}  // namespace game

namespace platform {
// A specialisation has to be declared in a namespace enclosing its primary template, which is why
// game is closed first.
template <>
struct EnumNames<game::LeaderboardPopUp::TableType> {
  static std::span<const char* const> names() {
    // The returned span does not own its elements; static storage keeps the array alive after the
    // function returns.
    static constexpr std::array<const char*, 3> n{"scoreLeaderboard", "TimeTrialRecord", "RaceRecord"};
    return n;
  }
};
}  // namespace platform
