// Catalogue items' pictures drawn from their own models. On the GL backend (offscreen) a
// picture shows the model: many colours on a clear background, different items and colours
// differ, and the garage's variant row shows them. Under the null renderer a clear picture
// of the same size stands in for every item. NL_ITEM_PNG=<prefix> saves the GL pictures.
#include <cstdlib>
#include <set>
#include <tuple>

#include "GarageFixture.h"
#include "platform/render/Png.h"
#include "ui/framework/ItemPicture.h"

namespace game::testing_garage {
namespace {

// Figures that Measure takes from one picture. A fully clear picture leaves the pixel counts and
// the mean at zero, which the headless test relies on.
struct PictureStats {
  int opaque = 0;
  int distinct = 0;
  float cornerAlpha = 0.f;
  platform::Vector3 mean{0.f};  // mean colour of the model's pixels
};

// Reads the RGBA bytes in steps of four and gathers count, colours and mean in one pass. Channels
// are cut to 16 steps before they enter the set, so near-equal shades count once: 200 and 207 both
// give 12, while 208 gives 13.
PictureStats Measure(const platform::Texture2D& tex) {
  PictureStats s;
  std::set<std::tuple<int, int, int>> colours;
  const auto& px = tex.pixels();
  // Testing i + 3 rather than i keeps the last read inside the buffer. An empty buffer never
  // enters the loop.
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    // Pixels less than about half opaque count as background and stay out of the count, the
    // colours and the mean alike.
    if (px[i + 3] < 128) continue;
    ++s.opaque;
    colours.emplace(px[i] / 16, px[i + 1] / 16, px[i + 2] / 16);
    // Scaled to 0..1 per channel; the 0.05 limit on the colour difference between two bikes is on
    // this scale.
    s.mean += platform::Vector3(px[i], px[i + 1], px[i + 2]) / 255.f;
  }
  // With no opaque pixel the mean stays zero instead of being divided by zero.
  if (s.opaque) s.mean /= static_cast<float>(s.opaque);
  s.distinct = static_cast<int>(colours.size());
  // The largest of the four corner alphas, so zero means that all four corners are clear and one
  // painted corner is enough to fail the check.
  s.cornerAlpha =
      std::max({tex.GetPixel(0, 0).a, tex.GetPixel(tex.width() - 1, 0).a, tex.GetPixel(0, tex.height() - 1).a,
                tex.GetPixel(tex.width() - 1, tex.height() - 1).a});
  return s;
}

// Counts pixels, not channels: the first channel more than 24 apart marks the pixel and ends its
// check. 100 against 124 still counts as equal, 100 against 125 does not. The comparison stops at
// the end of the shorter buffer, so pictures of unequal size are compared over their common bytes.
int DifferingPixels(const platform::Texture2D& a, const platform::Texture2D& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.pixels().size() && i + 3 < b.pixels().size(); i += 4)
    for (size_t c = 0; c < 4; ++c)
      if (std::abs(a.pixels()[i + c] - b.pixels()[i + c]) > 24) {
        ++n;
        break;
      }
  return n;
}

class ItemPictureGL : public GLGarageFixture {
 protected:
  // Hands back the sprite's texture and, when NL_ITEM_PNG is set, also writes it to
  // <prefix>_<name>.png. A null texture is returned unsaved, so the caller has to check it before
  // use.
  std::shared_ptr<platform::Texture2D> Picture(const platform::Sprite& s, const char* name) {
    auto tex = s.GetTexture();
    if (tex)
      if (const char* out = std::getenv("NL_ITEM_PNG"))
        platform::WritePng(std::string(out) + "_" + name + ".png", tex->width(), tex->height(),
                           tex->pixels());
    return tex;
  }
};

TEST_F(ItemPictureGL, APictureShowsTheItemsModelOnAClearBackground) {
  const auto& bike = db->VehiclesProfile.Items.at(0);
  // The test draws variants 0 and 1 of this bike, so it needs at least two.
  ASSERT_GE(bike.types.size(), 2u);
  const auto& rider = db->CharactersProfile.Items.at(0);
  const auto& weapon = db->weaponProfile.Items.at(0);
  auto red = Picture(widgets::ItemPicture(bike, 0), "bike0");
  auto blue = Picture(widgets::ItemPicture(bike, 1), "bike1");
  auto body = Picture(widgets::ItemPicture(rider, 0), "rider");
  auto blade = Picture(widgets::ItemPicture(weapon), "weapon");
  ASSERT_TRUE(red && blue && body && blade);
  // The limits scale with the picture's size. At 100 pixels a side the area would be 10000, and a
  // model would have to cover more than 200 pixels and fewer than 9000.
  const int area = widgets::kItemPictureSize * widgets::kItemPictureSize;
  // The list's element type is deduced from the first entry, which is why that one spells out
  // std::pair and the others can be bare braces.
  for (const auto& [tex, what] :
       {std::pair{red, "bike"}, {blue, "bike in its second colour"}, {body, "rider"}, {blade, "weapon"}}) {
    ASSERT_EQ(tex->width(), widgets::kItemPictureSize) << what;
    const PictureStats s = Measure(*tex);
    EXPECT_EQ(s.cornerAlpha, 0.f) << what << ": the background is clear";
    EXPECT_GT(s.opaque, area / 50) << what << ": the model fills part of the picture";
    EXPECT_LT(s.opaque, area * 9 / 10) << what << ": not a filled square";
    EXPECT_GE(s.distinct, 3) << what << ": shaded, not one flat colour";
  }
  EXPECT_GT(DifferingPixels(*red, *blade), area / 50) << "a bike and a weapon look different";
  EXPECT_GT(DifferingPixels(*red, *body), area / 50) << "a bike and a rider look different";
  // Distance between the two mean colours, taken over the models' pixels without the background. A
  // shift of 0.03 in all three channels gives about 0.052 and passes.
  EXPECT_GT(glm::length(Measure(*red).mean - Measure(*blue).mean), 0.05f) << "the colour shows";
  // Compares the pointers: the second request has to return the same texture object, not one with
  // equal pixels.
  EXPECT_EQ(widgets::ItemPicture(bike, 0).GetTexture(), red) << "made once, then kept";
}

TEST_F(ItemPictureGL, TheGaragesColourRowShowsEachColoursPicture) {
  VehicleStorePage* store = OpenGarage();
  ASSERT_NE(store, nullptr);
  const auto& bike = db->VehiclesProfile.Items.at(static_cast<size_t>(store->indexNow));
  auto rows = store->m_TypesItemPanel->ActiveItems();
  ASSERT_EQ(rows.size(), bike.types.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_TRUE(rows[i]->iconImg) << i;
    auto tex = rows[i]->iconImg->sprite().GetTexture();
    ASSERT_TRUE(tex) << i;
    // Row i belongs to variant i, and the button has to hold the very texture that ItemPicture
    // returns for it, so the row and direct callers share one picture.
    EXPECT_EQ(tex, widgets::ItemPicture(bike, static_cast<int>(i)).GetTexture()) << i;
    EXPECT_GE(Measure(*tex).distinct, 3) << i;
  }
}

// Headless: every catalogue item gets a clear stand-in of the picture's size.
using ItemPictureHeadless = GarageFixture;

TEST_F(ItemPictureHeadless, EveryItemResolvesToAClearPictureOfTheSameSize) {
  // Pairs each sprite with a readable label, so a failing check names the item and its variant.
  std::vector<std::pair<platform::Sprite, std::string>> all;
  for (const auto& b : db->VehiclesProfile.Items)
    for (size_t t = 0; t < b.types.size(); ++t)
      all.emplace_back(widgets::ItemPicture(b, static_cast<int>(t)), b.name + "/" + b.types[t].name);
  for (const auto& r : db->CharactersProfile.Items)
    for (size_t t = 0; t < r.types.size(); ++t)
      all.emplace_back(widgets::ItemPicture(r, static_cast<int>(t)),
                       r.name + "/" + r.types[t].nameInResource);
  for (const auto& w : db->weaponProfile.Items) all.emplace_back(widgets::ItemPicture(w), w.name);
  ASSERT_FALSE(all.empty());
  for (const auto& [sprite, what] : all) {
    auto tex = sprite.GetTexture();
    ASSERT_TRUE(tex) << what;
    EXPECT_EQ(sprite.size(), platform::Vector2(widgets::kItemPictureSize)) << what;
    EXPECT_EQ(Measure(*tex).opaque, 0) << what << ": nothing drawn";
  }
  const auto& bike = db->VehiclesProfile.Items.at(0);
  // Indexes just outside both ends, -1 and one past the last variant, give an empty sprite rather
  // than some other variant's picture.
  EXPECT_TRUE(widgets::ItemPicture(bike, -1).empty());
  EXPECT_TRUE(widgets::ItemPicture(bike, static_cast<int>(bike.types.size())).empty());

  // The garage's colour row shows them.
  VehicleStorePage* store = OpenGarage();
  ASSERT_NE(store, nullptr);
  for (TypeItem* row : store->m_TypesItemPanel->ActiveItems())
    EXPECT_EQ(row->iconImg->sprite().size(), platform::Vector2(widgets::kItemPictureSize));
}

}  // namespace
}  // namespace game::testing_garage
