/*
 * Plans local notifications and remembers when some of them are due. Awake settles which component
 * is the instance and checks the hour window; Start or a resume then runs RunNotificationProcess,
 * which cancels what is scheduled and walks the table again. SendNotification is the other way in,
 * for one random entry of a group. Both ways end in ScheduleByType, which weighs the entry's type
 * against its stored fire time and takes new times from ClampTime. They share one stored time per
 * entry, because both build the key from the entry's position in the table.
 */
#include "services/notifications/PushNotifications.h"

#include "foundation/data/DatabaseManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/storage/PlayerPrefs.h"

NL_REGISTER_COMPONENT(game::PushNotifications, "PushNotifications");

namespace game {

namespace {

using platform::DateTime;
using platform::sdk::DeviceClock;

constexpr int64_t kHour = 3600;

// Replaces every "{0}" and copies the rest: "Hi {0}!" with "Sam" gives "Hi Sam!". The search goes
// on in the pattern after each placeholder, so a "{0}" inside `text` is not expanded again.
std::string Format(const std::string& pattern, const std::string& text) {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t p = pattern.find("{0}", at);
    if (p == std::string::npos) break;
    out.append(pattern, at, p - at);
    out += text;
    at = p + 3;
  }
  out.append(pattern, at, std::string::npos);
  return out;
}

// The stored fire time under `key`, if there is one that reads as a date-time. Anything
// else is logged and counts as none, so the entry is planned afresh.
bool StoredTime(const std::string& key, DateTime& out) {
  // A missing key is the normal first run and returns quietly; only text that cannot be parsed is
  // logged.
  if (!platform::PlayerPrefs::HasKey(key)) return false;
  const std::string text = platform::PlayerPrefs::GetString(key, "");
  if (DeviceClock::ParseIso(text, out)) return true;
  platform::Log::Error("PushNotifications: the stored fire time under " + key + " (\"" + text +
                       "\") is not an ISO date-time; it is planned again");
  return false;
}

void Warn(bool foreground, const std::string& text) {
  if (foreground) platform::Log::Warning(text);
}

}  // namespace

platform::sdk::NotificationChannel PushNotifications::Channel() {
  platform::sdk::NotificationChannel c;
  c.id = ChannelId;
  c.name = " Channel";
  c.description = " notifications";
  c.importance = platform::sdk::Importance::High;
  c.canBypassDnd = true;
  c.canShowBadge = false;
  c.enableLights = false;
  c.enableVibration = false;
  c.vibrationPattern.clear();
  c.lockScreenPublic = true;
  return c;
}

// A later copy destroys its whole game object and returns before it can take over `instance`;
// Start and OnApplicationPause ignore it through their own instance checks.
void PushNotifications::Awake() {
  if (instance && instance.get() != this) {
    platform::Destroy(gameObject());
    return;
  }
  instance.Reset(this);
  CheckWindow();
}

// Both ends are inclusive and may be equal. One bad end replaces both: 8..25 becomes 10..22, not
// 8..22. ClampTime relies on this order and range.
bool PushNotifications::CheckWindow() {
  if (MinDesiredTime >= 0 && MaxDesiredTime <= 23 && MinDesiredTime <= MaxDesiredTime) return true;
  platform::LogLine(platform::LogLevel::Error, "PushNotifications: MinDesiredTime ", MinDesiredTime,
                    " and MaxDesiredTime ", MaxDesiredTime,
                    " are not a window of hours within 0..23; 10..22 is used");
  MinDesiredTime = 10;
  MaxDesiredTime = 22;
  return false;
}

// The app's start counts as its first resume.
void PushNotifications::Start() {
  // If a resume has already run the planning, the flag is set and Start does not plan a second
  // time.
  if (instance.get() == this && !isGameInForground) OnApplicationPause(false);
}

void PushNotifications::OnApplicationPause(bool paused) {
  if (instance.get() != this) return;
  if (!paused && !isGameInForground) {
    // SendNotificationOnStartGame counts up from here, so the reset must come before the run for
    // the first entry to get "ID0" again.
    notificationID = 0;
    RunNotificationProcess();
    isGameInForground = true;
  } else {
    isGameInForground = false;
  }
}

// Without a DatabaseManager the Persian table is used.
const std::vector<PushNotifications::Notificaion>& PushNotifications::Table() const {
  DatabaseManager* db = DatabaseManager::Instance();
  const bool english = db && db->settings.English();
  return english ? notificaions_English : notificaions_Persian;
}

void PushNotifications::RunNotificationProcess() {
  platform::Log::Warning("Notofications Initiated.");
  // Must come before the loop: entries whose stored time still holds are sent again below, and
  // would otherwise be scheduled twice.
  platform::sdk::LocalNotifications::CancelAllNotifications();
  // A copy: the table does not change while it is planned, whatever the callbacks do.
  const std::vector<Notificaion> table = Table();
  for (const Notificaion& entry : table) SendNotificationOnStartGame(entry);
}

void PushNotifications::SendNotificationOnStartGame(const Notificaion& entry) {
  // The key depends on position alone, so reordering the table or inserting an entry in the middle
  // ties stored times to other entries.
  const std::string key = Key(static_cast<size_t>(notificationID));
  if (entry.sendOnGameStart) {
    platform::sdk::LocalNotifications::RegisterNotificationChannel(Channel());
    ScheduleByType(entry, entry.notificationInfo.title, entry.notificationInfo.body, key, true);
  }
  // Skipped entries keep their place in the numbering.
  ++notificationID;
}

void PushNotifications::SendNotification(NotificationGroup group, const std::string& text) {
  const std::vector<Notificaion>& table = Table();
  // Holds indices into the whole table, not copies of entries, since the picked index also makes
  // the storage key.
  std::vector<size_t> positions;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].notificationGroup == group) positions.push_back(i);
  if (positions.empty()) return;
  const size_t pick =
      positions[static_cast<size_t>(platform::UnseededRandom::Range(0, static_cast<int>(positions.size())))];
  const Notificaion entry = table[pick];
  platform::sdk::LocalNotifications::RegisterNotificationChannel(Channel());
  // Placeholders are filled only on this path; planning at the start passes title and body as they
  // are. The final false keeps ScheduleByType from writing its warnings.
  ScheduleByType(entry, Format(entry.notificationInfo.title, text), Format(entry.notificationInfo.body, text),
                 Key(pick), false);
}

// Shifts by whole hours, so the minutes stay. With 10..22, 15:30 plus 8 hours is 23:30 and moves
// back to 22:30; 20:00 plus 5 hours is 01:00 and moves on to 10:00 that same morning. The last
// hour counts in full, so 22:59 is left alone.
DateTime PushNotifications::ClampTime(int hours) const {
  const DateTime now = DeviceClock::Now();
  DateTime t = now.AddSeconds(static_cast<int64_t>(hours) * kHour);
  const int h = t.hour;
  if (h < MinDesiredTime) {
    t = t.AddSeconds(static_cast<int64_t>(MinDesiredTime - h) * kHour);
  } else if (h > MaxDesiredTime) {
    t = t.AddSeconds(-static_cast<int64_t>(h - MaxDesiredTime) * kHour);
  }
  // Moved back to now or before, it would fire at once or never: the window's next start.
  if (t <= now) {
    // At 22:30 with a delay of 1 hour, 23:30 moves back to 22:30, which is not after now, so the
    // result is 10:00:00 the next day.
    DateTime next = t.AddDays(1);
    next.hour = MinDesiredTime;
    next.minute = 0;
    next.second = 0;
    t = next;
  }
  return t;
}

platform::sdk::LocalNotification PushNotifications::CreateNotification(const std::string& title,
                                                                       const std::string& text,
                                                                       const DateTime& time) const {
  platform::sdk::LocalNotification n;
  n.title = title;
  n.text = text;
  n.fireTime = time;
  n.smallIcon = SmallIcon;
  n.largeIcon = LargeIcon;
  return n;
}

// Fixed and Canclable entries store a time only when they have no readable one, so later calls
// measure against the first plan. Postponable entries neither read nor store one.
void PushNotifications::ScheduleByType(const Notificaion& entry, const std::string& title,
                                       const std::string& body, const std::string& key, bool foreground) {
  const DateTime now = DeviceClock::Now();
  auto send = [&](const DateTime& when) {
    platform::sdk::LocalNotifications::SendNotification(CreateNotification(title, body, when), ChannelId);
  };
  auto store = [&](const DateTime& when) { platform::PlayerPrefs::SetString(key, DeviceClock::ToIso(when)); };
  DateTime stored;
  const bool hasStored = entry.notificationType != NotificationType::Postponable && StoredTime(key, stored);
  switch (entry.notificationType) {
    case NotificationType::Fixed: {
      // The stored time is sent unchanged, so opening the app again does not push a Fixed entry
      // back. Once that time has passed nothing is sent, and as the key stays, later calls end the
      // same way.
      if (hasStored && stored > now) {
        send(stored);
        Warn(foreground,
             "message :" + entry.name + " one time-alreay set to this time: " + DeviceClock::ToIso(stored));
      } else if (hasStored) {
        Warn(foreground, "message :" + entry.name +
                             " one Time-cancled. passed from schedule time : " + DeviceClock::ToIso(stored));
      } else {
        const DateTime when = ClampTime(entry.notificationInfo.hours);
        send(when);
        store(when);
        Warn(foreground,
             "message :" + entry.name + " OneTime-setting for first time: " + DeviceClock::ToIso(when));
      }
      break;
    }
    case NotificationType::Canclable: {
      if (hasStored) {
        // Kept as a fraction for the comparison, while the message cuts it to whole hours. It is
        // negative once the stored time has passed.
        const double hoursLeft = static_cast<double>(stored.SecondsSince(now)) / static_cast<double>(kHour);
        const std::string tail = std::to_string(static_cast<int>(hoursLeft)) +
                                 " hours left to prescheduled time: " + DeviceClock::ToIso(stored);
        // With a limit of 4, an entry 4.5 hours away is sent again, but one exactly 4 hours away,
        // nearer or past is not. At a start or resume the earlier cancel has already removed it,
        // so it stays dropped.
        if (hoursLeft > timeLeftToCancle) {
          send(stored);
          Warn(foreground, "message :" + title + " _cancelable-rescheduled" + tail);
        } else {
          Warn(foreground, "message :" + entry.name + " _cancelable-cancled" + tail);
        }
      } else {
        const DateTime when = ClampTime(entry.notificationInfo.hours);
        send(when);
        store(when);
        Warn(foreground,
             entry.name + " is cancalable_ set to this time for first time" + DeviceClock::ToIso(when));
      }
      break;
    }
    // Counted from now on each call, so every resume moves the reminder further away and it fires
    // only after the player has stayed away long enough.
    case NotificationType::Postponable: {
      const DateTime when = ClampTime(entry.notificationInfo.hours);
      send(when);
      Warn(foreground, entry.name + " posponed  to this time" + DeviceClock::ToIso(when));
      break;
    }
  }
}

}  // namespace game
