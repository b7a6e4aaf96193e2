#include "foundation/utility/AndroidNativeHelper.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/utility/RoutineManager.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

namespace game {

namespace {

std::string CacheDir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/nitrolane";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/nitrolane";
  // No home at all: keep it beside the game's data.
  return platform::AppPaths::DataDir() + "/cache";
}

platform::Routine CaptureScreen() {
  co_await platform::WaitForEndOfFrame();
  platform::RenderSystem* render = platform::RenderSystem::Current();
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  if (!render || !render->ReadPixels(rgba, width, height)) {
    platform::Log::Error("ScreenShotClass: there are no screen pixels to capture (no rendering)");
    co_return;
  }
  auto texture = std::make_unique<platform::Texture2D>(width, height, "shared img");
  std::vector<uint8_t>& pixels = texture->MutablePixels();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (rgba.size() < count) {
    platform::Log::Error("ScreenShotClass: the screen read back fewer pixels than its size");
    co_return;
  }
  pixels.assign(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(count));
  // 24-bit RGB: no transparency in the shared image.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;

  const std::string path = AndroidNativeHelper::ScreenShotClass::ScreenShotPath();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string error;
  if (ec || !platform::WritePng(path, texture->width(), texture->height(), texture->pixels(), &error)) {
    platform::LogLine(platform::LogLevel::Error, "ScreenShotClass: writing '", path,
                      "' failed: ", ec ? ec.message() : error);
  }
  texture.reset();
}

}  // namespace

void AndroidNativeHelper::OpenVotePageCafeBazaar() {
  platform::Application::OpenURL(std::string(kCafeBazaarWebPrefix) + platform::Application::identifier());
}

bool AndroidNativeHelper::ShareActivity(const std::string& /*title*/, const std::string& subject,
                                        const std::string& body) {
  return platform::Application::ShareText(subject, body);
}

void AndroidNativeHelper::ShareScreenShotNS() {
  ScreenShotClass::Instance().ShareScreenShot();
}

AndroidNativeHelper::ScreenShotClass& AndroidNativeHelper::ScreenShotClass::Instance() {
  static ScreenShotClass instance;
  return instance;
}

platform::RoutineHandle AndroidNativeHelper::ScreenShotClass::ShareScreenShot() {
  return RoutineManager::RoutineRunner(CaptureScreen());
}

std::string AndroidNativeHelper::ScreenShotClass::ScreenShotPath() {
  return CacheDir() + "/shared img.png";
}

}  // namespace game
