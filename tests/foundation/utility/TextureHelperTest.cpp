// Textures through the preference store as Base64 PNG text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/utility/TextureHelper.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {
namespace {

class TextureHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the directory, so tests of this fixture do not see each
    // other's stored keys.
    dir = std::filesystem::temp_directory_path() /
          ("nl-texture-helper-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // A fatal failure here makes gtest skip the test body but still run TearDown, so the directory
    // is removed either way.
    ASSERT_TRUE(platform::PlayerPrefs::Open(dir.string() + "/"));
  }
  void TearDown() override {
    // The store is closed before its directory goes, since some platforms refuse to delete files
    // that are still open.
    platform::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST(TextureHelperBase64, KnownVectorsAndBadText) {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte inside the last input; as a plain C string it would end after
  // \xFF. The inputs cover two, one and no padding characters.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFF\x00\x10"s, "/wAQ"}};
  for (const auto& [bytes, coded] : vectors) {
    EXPECT_EQ(TextureHelper::EncodeBase64(bytes), coded);
    std::string back;
    EXPECT_TRUE(TextureHelper::DecodeBase64(coded, back));
    EXPECT_EQ(back, bytes);
  }
  std::string out = "kept";
  // In turn: padding cut short, padding too early, data after padding, a character outside the
  // alphabet, and a space. A failed decode must leave the output string untouched.
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "Zm 9"}) {
    EXPECT_FALSE(TextureHelper::DecodeBase64(bad, out)) << bad;
    EXPECT_EQ(out, "kept");
  }
}

TEST_F(TextureHelperTest, SaveThenLoadGivesBackSizeAndPixels) {
  platform::Texture2D source(3, 2, "badge");
  // Red changes with x and green with y, so all six pixels differ and a swapped or flipped row or
  // column would show.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source.SetPixel(x, y, platform::Color(x / 2.f, y, 0.5f, 1.f));
  TextureHelper::Save(&source, "avatar");
  ASSERT_TRUE(platform::PlayerPrefs::HasKey("avatar"));
  const std::string stored = platform::PlayerPrefs::GetString("avatar");
  EXPECT_EQ(stored.rfind("iVBORw0KGgo", 0), 0u);  // Base64 of the PNG signature

  // The target starts at another size, so the checks below also prove that Load resizes it.
  platform::Texture2D target(1, 1);
  TextureHelper::Load(&target, "avatar");
  EXPECT_EQ(target.width(), 3);
  EXPECT_EQ(target.height(), 2);
  EXPECT_EQ(target.pixels(), source.pixels());
}

TEST_F(TextureHelperTest, MissingKeyOrBadDataLeavesTheTexture) {
  platform::Texture2D target(2, 2);
  target.Fill(platform::Color(1, 0, 0, 1));
  const auto before = target.pixels();

  TextureHelper::Load(&target, "nothing here");
  EXPECT_EQ(target.pixels(), before);

  // The capture starts after the missing-key load, so the two errors counted below belong to the
  // bad values. "###" fails as Base64, while the second value decodes well but is not a PNG.
  platform::LogCapture cap;
  platform::PlayerPrefs::SetString("notBase64", "###");
  TextureHelper::Load(&target, "notBase64");
  platform::PlayerPrefs::SetString("notPng", TextureHelper::EncodeBase64("hello"));
  TextureHelper::Load(&target, "notPng");
  EXPECT_EQ(target.width(), 2);
  EXPECT_EQ(target.pixels(), before);
  EXPECT_EQ(cap.Count(platform::LogLevel::Error), 2);
}

}  // namespace
}  // namespace game
