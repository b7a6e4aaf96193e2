/*
 * Answers questions about the build, network, memory and device, and starts desktop helpers for
 * links and mail. Quit and frame rate are plain atomic values that other code polls; setting them
 * triggers nothing here. Links are checked before use and then go to a log file or, like shared
 * text, to a helper process reaped on a detached thread. The device identifier is computed once,
 * from the machine id or a random id kept in the data directory.
 */
#include "platform/core/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/AppPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Sha256.h"

#ifndef NL_APP_VERSION
#define NL_APP_VERSION "0.0.0"
#endif
#ifndef NL_APP_IDENTIFIER
#define NL_APP_IDENTIFIER "com.nitrolane.game"
#endif

extern char** environ;

namespace platform {
namespace {

// Atomic, so a request made on one thread can be polled from another without a lock.
std::atomic<bool> g_quit{false};
std::atomic<int> g_targetFrameRate{60};

bool StartsWith(const std::string& s, const char* prefix) {
  // Searching backwards from position 0 can only match at the start, so the rest of the string is
  // not scanned.
  return s.rfind(prefix, 0) == 0;
}

bool IsCarrierInterface(const std::string& name) {
  return StartsWith(name, "wwan") || StartsWith(name, "ppp") || StartsWith(name, "rmnet") ||
         StartsWith(name, "wwp");
}

// http(s)://host..., no whitespace or control characters anywhere.
bool IsWebUrl(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8))
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  size_t hostStart = 0;
  if (StartsWith(lower, "http://"))
    hostStart = 7;
  else if (StartsWith(lower, "https://"))
    hostStart = 8;
  else
    return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// The refused text may be anything: keep the log line one short, readable line.
std::string Printable(const std::string& s) {
  std::string out;
  // Line breaks and other control characters become '?', while bytes from 0x80 up pass through so
  // UTF-8 text stays readable.
  for (unsigned char c : s.substr(0, 120)) out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  if (s.size() > 120) out += "...";
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

std::string ReadMachineId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    if (!in) continue;
    std::string id;
    std::getline(in, id);
    id = Trimmed(id);
    // "uninitialized" is what systemd leaves in the file before the first boot has set an id; many
    // machines could share it, so it counts as missing.
    if (!id.empty() && id != "uninitialized") return id;
  }
  return {};
}

std::string RandomHex(int bytes) {
  std::random_device device;
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < bytes; ++i) {
    // Each byte becomes two digits, high half first: 0x3f gives "3f".
    unsigned v = device() & 0xff;
    out.push_back(kHex[v >> 4]);
    out.push_back(kHex[v & 15]);
  }
  return out;
}

// A random id kept in the data directory, for machines without a machine id.
std::string PersistedInstallId() {
  const std::string dir = AppPaths::DataDir();
  const std::string path = dir + "/device-id";
  {
    std::ifstream in(path);
    std::string id;
    // Accepts only the length that RandomHex(16) produces, 32 digits; a shorter, longer or empty
    // line leads to a new id.
    if (in && std::getline(in, id) && Trimmed(id).size() == 32) return Trimmed(id);
  }
  std::string id = RandomHex(16);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string why;
  if (!AppPaths::ReplaceFile(path, id + "\n", why))
    LogLine(LogLevel::Warning, "application: cannot keep the device id in ", dir, " (", why,
            "); it will change on the next start");
  return id;
}

}  // namespace

std::string Application::version() {
  return NL_APP_VERSION;
}
std::string Application::identifier() {
  return NL_APP_IDENTIFIER;
}

Application::NetworkReachability Application::internetReachability() {
  const char* offline = std::getenv("NITROLANE_OFFLINE");
  if (offline && std::strcmp(offline, "1") == 0) return NetworkReachability::NotReachable;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool lan = false, carrier = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // Interfaces without an address are listed with a null ifa_addr, which must be skipped before
    // the family is read.
    if (!a->ifa_addr || !a->ifa_name) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    (IsCarrierInterface(a->ifa_name) ? carrier : lan) = true;
  }
  freeifaddrs(list);
  // With both kinds up, the local network wins, so carrier data is reported only when it is the
  // sole connection.
  if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::NotReachable;
}

namespace {

bool Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn has
  // returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself instead of setting errno. Zero means only that
  // the helper started; its exit status is not examined.
  const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    LogLine(LogLevel::Error, "application: cannot start ", args[0], ": ", std::strerror(rc));
    return false;
  }
  // Reap it off the frame so it never lingers as a zombie.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; any other failure ends the thread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
  if (!IsWebUrl(url)) {
    LogLine(LogLevel::Error, "application: refused to open \"", Printable(url),
            "\": only http and https links without spaces are opened");
    return false;
  }
  if (const char* logFile = std::getenv("NITROLANE_OPEN_URL_LOG"); logFile && *logFile) {
    std::ofstream out(logFile, std::ios::app);
    out << url << '\n';
    // Closing flushes the buffered text, so the test below also catches a write that fails late,
    // such as on a full disk.
    out.close();
    if (!out) {
      LogLine(LogLevel::Error, "application: cannot append the link to ", logFile);
      return false;
    }
    return true;
  }
  return Spawn({"xdg-open", url});
}

bool Application::ShareText(const std::string& subject, const std::string& body) {
  // "--utf8": the texts are UTF-8 (Persian); every text is the value of its own option, so
  // whatever it holds (a leading "-", quotes, new lines) stays text.
  std::vector<std::string> args = {"xdg-email", "--utf8", "--subject", subject, "--body", body};
  return Spawn(std::move(args));
}

void Application::Quit() {
  g_quit = true;
}
bool Application::quitRequested() {
  return g_quit;
}
void Application::ResetQuit() {
  g_quit = false;
}

int Application::targetFrameRate() {
  return g_targetFrameRate;
}
void Application::set_targetFrameRate(int fps) {
  g_targetFrameRate = fps;
}

namespace {
int memoryOverrideMb = 0;
}  // namespace

void Application::set_systemMemorySizeOverride(int mb) {
  memoryOverrideMb = mb;
}

int Application::systemMemorySize() {
  if (memoryOverrideMb > 0) return memoryOverrideMb;
  struct sysinfo info {};
  if (sysinfo(&info) == 0 && info.totalram > 0)
    return static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit /
                            (1024ull * 1024ull));
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  while (in >> key >> kb) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    // Drops the rest of the line, such as the "kB" unit, so the next read starts at a key.
    in.ignore(256, '\n');
  }
  Log::Warning("application: cannot read the system memory size");
  return 0;
}

std::string Application::deviceUniqueIdentifier() {
  static std::mutex mutex;
  static std::string cached;
  // The lock covers the whole computation, so threads asking at the same time cannot each create
  // and store a different random id.
  std::lock_guard<std::mutex> lock(mutex);
  if (cached.empty()) {
    std::string machine = ReadMachineId();
    // The "install:" prefix keeps random ids apart from real machine ids in the hashed text.
    if (machine.empty()) machine = "install:" + PersistedInstallId();
    // Changing any part of this text, the app identifier included, gives every machine a new
    // identifier. The cached result holds for the whole run, even if the random id could not be
    // saved.
    cached = Sha256::HexDigest("nitrolane-device:" + identifier() + ":" + machine);
  }
  return cached;
}

}  // namespace platform
