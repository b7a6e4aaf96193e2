#pragma once
// The device's local notification service stand-in. The app's notifications are kept in a
// schedule persisted as notifications.json in the data directory (`nitrolane
// --notifications` lists it), fire times as locale-free ISO text in local time.
#include <string>
#include <vector>

#include "platform/core/TextCodec.h"

namespace platform::sdk {

enum class Importance { None, Low, Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  Importance importance = Importance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = true;
  bool enableVibration = true;
  std::vector<long> vibrationPattern;
  bool lockScreenPublic = false;  // shown in full on the lock screen
};

struct LocalNotification {
  std::string title;
  std::string text;
  DateTime fireTime;
  std::string smallIcon;
  std::string largeIcon;
};

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  LocalNotification notification;
};

class LocalNotifications {
 public:
  static inline const char* const kFileName = "notifications.json";

  static void RegisterNotificationChannel(const NotificationChannel& channel);
  // Schedules on a registered channel; returns the notification's id, or -1 (logged) when
  // the channel is unknown or the fire time is not a real date.
  static int SendNotification(const LocalNotification& n, const std::string& channelId);
  static void CancelAllNotifications();

  // The schedule, by fire time (read from the file the first time).
  static std::vector<ScheduledNotification> Scheduled();
  static const std::vector<NotificationChannel>& Channels();

  // The schedule as text lines for the command line: "<ISO time>  <title> | <text>".
  static std::vector<std::string> ListLines();

  // Forgets what is in memory; the next call reads the file of the current data directory.
  static void Reload();

 private:
  static void Load();
  static void Save();
};

}  // namespace platform::sdk
