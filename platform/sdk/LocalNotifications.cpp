/*
 * Keeps notification channels and scheduled notifications in one process-wide State and mirrors
 * them to a JSON file. Apart from Reload, the public calls go through Load first, directly or by
 * way of Scheduled, and only the first one reads the disk. A change is then made in memory and
 * Save rewrites the whole file. That order matters, because saving before loading would replace
 * the stored schedule with an almost empty one. Nothing here takes a lock, so callers must keep to
 * one thread at a time.
 */
#include "platform/sdk/LocalNotifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AppPaths.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/sdk/DeviceClock.h"

namespace platform::sdk {

namespace {

// loaded means the file was looked for, not that it was read well. nextId is kept above the ids
// that were loaded or handed out.
struct State {
  bool loaded = false;
  int nextId = 1;
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  int failedSaves = 0;  // in a row; only the first is logged, the rest counted
};

State& S() {
  static State s;
  return s;
}

std::string FilePath() {
  return AppPaths::DataFile(LocalNotifications::kFileName);
}

// The file stores these names, so ImportanceFrom must know them all. With no default case the
// compiler can warn when an Importance is added; the last return serves a value outside the enum.
const char* ImportanceName(Importance i) {
  switch (i) {
    case Importance::None:
      return "None";
    case Importance::Low:
      return "Low";
    case Importance::Default:
      return "Default";
    case Importance::High:
      return "High";
  }
  return "Default";
}

// An unknown name falls back to Default, so the channel is still loaded.
Importance ImportanceFrom(const std::string& s) {
  if (s == "None") return Importance::None;
  if (s == "Low") return Importance::Low;
  if (s == "High") return Importance::High;
  return Importance::Default;
}

// Each line break or tab becomes its own space, so a carriage return and line feed together give
// two.
std::string OneLine(std::string s) {
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  return s;
}

}  // namespace

void LocalNotifications::Load() {
  State& s = S();
  if (s.loaded) return;
  // Set before reading, so a missing or broken file is not tried again on each call, and so Save,
  // which gets back here through Scheduled, returns at once.
  s.loaded = true;
  const std::string path = FilePath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j;
  std::string why;
  if (!ParseJsonText(text.str(), j, why) || !j.is_object()) {
    Log::Error(path + ": the notification schedule is not a JSON object (" +
               (why.empty() ? "wrong type" : why) + "); it starts empty");
    return;
  }
  if (auto it = j.find("channels"); it != j.end() && it->is_array()) {
    for (const auto& c : *it) {
      // A missing id gives null here and a number stays a number, so one test skips both.
      if (!c.is_object() || !c.value("id", nlohmann::json()).is_string()) continue;
      NotificationChannel ch;
      ch.id = c.value("id", "");
      ch.name = c.value("name", "");
      ch.description = c.value("description", "");
      ch.importance = ImportanceFrom(c.value("importance", "Default"));
      // Flags absent from the file take the same defaults as a new NotificationChannel.
      ch.canBypassDnd = c.value("canBypassDnd", false);
      ch.canShowBadge = c.value("canShowBadge", true);
      ch.enableLights = c.value("enableLights", true);
      ch.enableVibration = c.value("enableVibration", true);
      ch.lockScreenPublic = c.value("lockScreenPublic", false);
      s.channels.push_back(std::move(ch));
    }
  }
  if (auto it = j.find("notifications"); it != j.end() && it->is_array()) {
    size_t index = 0;
    for (const auto& n : *it) {
      // Counted before the checks, so dropped entries keep their place: for a bad third entry
      // index is 3 and the message says notifications[2].
      ++index;
      DateTime when;
      if (!n.is_object() || !n.contains("fireTime") || !n["fireTime"].is_string() ||
          !DeviceClock::ParseIso(n["fireTime"].get<std::string>(), when)) {
        LogLine(LogLevel::Error, path, ": notifications[", index - 1,
                "].fireTime is not an ISO date-time; dropped");
        continue;
      }
      ScheduledNotification sn;
      sn.id = n.value("id", 0);
      sn.channelId = n.value("channel", "");
      sn.notification.title = n.value("title", "");
      sn.notification.text = n.value("text", "");
      sn.notification.fireTime = when;
      sn.notification.smallIcon = n.value("smallIcon", "");
      sn.notification.largeIcon = n.value("largeIcon", "");
      // Ids 3 and 7 in the file make nextId 8.
      s.nextId = std::max(s.nextId, sn.id + 1);
      s.scheduled.push_back(std::move(sn));
    }
  }
}

void LocalNotifications::Save() {
  State& s = S();
  nlohmann::ordered_json j;
  j["channels"] = nlohmann::ordered_json::array();
  for (const NotificationChannel& c : s.channels) {
    nlohmann::ordered_json cj;
    cj["id"] = c.id;
    cj["name"] = c.name;
    cj["description"] = c.description;
    cj["importance"] = ImportanceName(c.importance);
    cj["canBypassDnd"] = c.canBypassDnd;
    cj["canShowBadge"] = c.canShowBadge;
    cj["enableLights"] = c.enableLights;
    cj["enableVibration"] = c.enableVibration;
    cj["lockScreenPublic"] = c.lockScreenPublic;
    j["channels"].push_back(cj);
  }
  j["notifications"] = nlohmann::ordered_json::array();
  // Scheduled returns a sorted copy, so the file is by fire time while the list in memory stays as
  // it was.
  for (const ScheduledNotification& n : Scheduled()) {
    nlohmann::ordered_json nj;
    nj["id"] = n.id;
    nj["channel"] = n.channelId;
    nj["fireTime"] = DeviceClock::ToIso(n.notification.fireTime);
    nj["title"] = n.notification.title;
    nj["text"] = n.notification.text;
    nj["smallIcon"] = n.notification.smallIcon;
    nj["largeIcon"] = n.notification.largeIcon;
    j["notifications"].push_back(nj);
  }
  std::string error;
  AppPaths::CreateDataDir(error);
  // Written beside and renamed over, so a crash never leaves half a schedule.
  // Every change saves the whole schedule: one line when saving starts failing, and the count
  // once it works again, instead of the same error for every change.
  if (!AppPaths::ReplaceFile(FilePath(), j.dump(2) + "\n", error)) {
    // Three failures in a row log one error and leave the count at 3, which the next good save
    // reports and resets. After a single failure the recovery is not logged, since the count must
    // be above 1.
    if (s.failedSaves++ == 0)
      Log::Error("Notifications: " + error +
                 "; the schedule is kept in memory (further failures are counted, not logged)");
    return;
  }
  if (s.failedSaves > 1)
    LogLine(LogLevel::Warning, "Notifications: the schedule is saved again after ", s.failedSaves,
            " failed saves");
  s.failedSaves = 0;
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  Load();
  State& s = S();
  if (channel.id.empty()) {
    Log::Error("Notifications: a channel needs an id; not registered");
    return;
  }
  auto it = std::find_if(s.channels.begin(), s.channels.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  // Registering an id again overwrites that entry where it stands, so doing it at every start does
  // not grow the list.
  if (it != s.channels.end()) {
    *it = channel;
  } else {
    s.channels.push_back(channel);
  }
  Save();
}

int LocalNotifications::SendNotification(const LocalNotification& n, const std::string& channelId) {
  Load();
  State& s = S();
  const bool known = std::any_of(s.channels.begin(), s.channels.end(),
                                 [&](const NotificationChannel& c) { return c.id == channelId; });
  if (!known) {
    Log::Error("Notifications: channel \"" + channelId + "\" is not registered; \"" + n.title +
               "\" not scheduled");
    return -1;
  }
  if (!n.fireTime.IsValid()) {
    Log::Error("Notifications: \"" + n.title + "\" has no real fire time; not scheduled");
    return -1;
  }
  // Both checks come before nextId++, so a refused notification uses up no id. Ids handed out
  // start at 1, so -1 cannot be mistaken for one.
  ScheduledNotification sn{s.nextId++, channelId, n};
  s.scheduled.push_back(sn);
  // A failed save does not change the return value: the id then belongs to an entry held in memory
  // only.
  Save();
  return sn.id;
}

// Channels stay registered. nextId goes on counting in this run, but after a reload of the emptied
// file it starts from 1 again.
void LocalNotifications::CancelAllNotifications() {
  Load();
  S().scheduled.clear();
  Save();
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() {
  Load();
  std::vector<ScheduledNotification> out = S().scheduled;
  // A stable sort keeps notifications with the same fire time in the order they were added.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScheduledNotification& a, const ScheduledNotification& b) {
                     return a.notification.fireTime < b.notification.fireTime;
                   });
  return out;
}

// The reference points into the shared state: registering a channel may move the elements and
// Reload replaces them, so copy what must outlive either.
const std::vector<NotificationChannel>& LocalNotifications::Channels() {
  Load();
  return S().channels;
}

std::vector<std::string> LocalNotifications::ListLines() {
  std::vector<std::string> lines;
  for (const ScheduledNotification& n : Scheduled())
    lines.push_back(DeviceClock::ToIso(n.notification.fireTime) + "  " + OneLine(n.notification.title) +
                    " | " + OneLine(n.notification.text));
  return lines;
}

// Nothing is saved here. The id counter and the count of failed saves start over as well.
void LocalNotifications::Reload() {
  S() = State{};
}

}  // namespace platform::sdk
