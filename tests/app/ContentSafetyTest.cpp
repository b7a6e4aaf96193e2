// Damaged content through the game executable: numbers far beyond what a playable game needs
// are brought into range with an error naming the field, and images whose headers claim more
// than their data holds are refused before memory is given to them.
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AppFixture.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Parses a resource as it ships, so each case starts from intact content and the values it sets
// are the only damage. A file that does not parse throws and fails the test.
ordered_json Shipped(const std::string& relative) {
  return ordered_json::parse(ReadAll(std::string(NL_RESOURCES_DIR) + "/" + relative));
}

// Calls `f` on every object of a template whose "type" is `type`.
template <class F>
void ForEachComponent(ordered_json& node, const std::string& type, F&& f) {
  // The object check has to come first, because value() throws on anything that is not an object.
  // A missing "type" reads as an empty string and matches no component.
  if (node.is_object() && node.value("type", "") == type) f(node);
  // The walk goes on below a node that matched, after `f` has changed it, so nested components are
  // reached too. Numbers, strings and other plain values end the recursion.
  if (node.is_structured())
    for (auto& child : node) ForEachComponent(child, type, f);
}

// Each case damages its own copy of the resources and plays it. The run must get as far as its
// summary, with each field in `named` reported together with the limit used instead.
TEST(ContentSafety, HugeCountsLengthsAndRatesAreBroughtIntoRangeAndNamed) {
  testsupport::TempDir io;
  const std::string ride = io.Write("ride.json", RideScript());
  // Ridden: the first coins are picked up within seconds.
  const std::vector<std::string> coinRide = {"--mode", "timetrial", "--location", "1",       "--seconds",
                                             "20",     "--seed",    "7",          "--input", ride};
  // `split` is the resource folder holding what `damage` rewrites. `args` follow the flags common
  // to all cases, and each entry of `named` must turn up somewhere in the error output.
  struct Case {
    const char* name;
    const char* split;
    std::function<void(const testsupport::TempDir&)> damage;
    std::vector<std::string> args;
    std::vector<std::string> named;  // what the errors say
  } cases[] = {
      {"desert pieces a million metres long and wide, with two billion coins",
       "Roads/Desert/Pieces",
       [](const testsupport::TempDir& res) {
         // The shipped folder is listed while the changed pieces are written into `res`, so the
         // writes cannot disturb the listing. Every piece is damaged, so it does not matter which
         // ones the seeded road lays.
         for (const auto& e :
              fs::directory_iterator(std::string(NL_RESOURCES_DIR) + "/Roads/Desert/Pieces")) {
           const std::string rel = "Roads/Desert/Pieces/" + e.path().filename().string();
           ordered_json piece = Shipped(rel);
           ForEachComponent(piece, "RoadPackController", [](ordered_json& c) {
             c["length"] = 1e6;
             c["width"] = 1e6;
             c["maxCoinCount"] = 2000000000;
           });
           Replace(res, rel, piece.dump(1));
         }
       },
       {"--mode", "timetrial", "--location", "1", "--seconds", "8", "--seed", "7"},
       {"Roads/Desert/Pieces/Desert_Dunes: <root> RoadPackController.length: 1000000.0 is outside "
        "0.0..1000.0; "
        "using 1000.0",
        "RoadPackController.width: 1000000.0 is outside 0.0..60.0; using 60.0",
        "RoadPackController.maxCoinCount: 2000000000 is outside 0..100; using 100"}},
      {"a coin sparkle of 1e30 particles a second and a burst of two billion",
       "Pickups/FX",
       [](const testsupport::TempDir& res) {
         ordered_json splash = Shipped("Pickups/FX/CoinFX.json");
         int emitters = 0;
         ForEachComponent(splash, "ParticleSystem", [&](ordered_json& c) {
           c["emissionRate"] = 1e30;
           // Two billion still fits a signed 32-bit integer, whose maximum is 2147483647, so this
           // exercises the range limit of 100000 and not a number that fails to be read.
           c["bursts"] = ordered_json::array({{{"time", 0}, {"count", 2000000000}}});
           ++emitters;
         });
         // Without this count, a template that no longer held a ParticleSystem would be written
         // back undamaged, and the case would fail later with a less telling message.
         ASSERT_GT(emitters, 0);
         Replace(res, "Pickups/FX/CoinFX.json", splash.dump(1));
       },
       coinRide,
       {"ParticleSystem.emissionRate: 1e+30 is outside 0.0..10000.0; using 10000.0",
        "ParticleSystem.count: 2000000000 is outside 0..100000; using 100000"}},
      {"the first campaign race against ten thousand rivals",
       "Managers",
       [](const testsupport::TempDir& res) {
         ordered_json db = Shipped("Managers/DatabaseManager.json");
         // Chapter 0, level 0 is the race that "--level 0.0" opens below; damage to another level
         // would not be tied to the race being ridden.
         db["components"][0]["levelManager"]["chapters"][0]["Levels"][0]["MatchBase"]["enemyCount"] = 10000;
         Replace(res, "Managers/DatabaseManager.json", db.dump(1));
       },
       {"--mode", "race", "--level", "0.0", "--seconds", "8", "--seed", "3"},
       {"DatabaseManager.enemyCount: 10000 is outside 0..10; using 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir res, data;
    MirrorResources(res, {c.split});
    c.damage(res);
    std::vector<std::string> args = {"--headless", "--resources", res.path(), "--data-dir", data.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = RunGame(args, {}, 280);
    // 124 marks a run stopped by its time limit. It is checked first, because a run that hangs on
    // huge counts would otherwise show up only as a missing summary.
    ASSERT_NE(r.exitCode, 124) << "the run never finished";
    ASSERT_TRUE(r.Summary().count("frames")) << r.err;
    // Bringing a value into range lets the run finish but still counts as an error, so a summary
    // and exit code 1 are expected together.
    EXPECT_EQ(r.exitCode, 1) << "errors were logged";
    for (const std::string& line : c.named) EXPECT_NE(r.err.find(line), std::string::npos) << line;
  }
}

// A PNG of `w`x`h` 1-bit grey pixels, all zero, whose data is `rows` rows of the image (all
// of them: a valid file; fewer: a file shorter than its header claims).
std::string ZeroPng(uint32_t w, uint32_t h, uint32_t rows) {
  // PNG stores its integers with the highest byte first: 16384 is 0x4000 and is appended as 00 00
  // 40 00.
  auto be = [](std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  // A chunk is length, type, body and checksum. The length counts the body alone while the
  // checksum covers type and body, hence the joined `typed` string.
  auto chunk = [&](std::string& out, const char* type, const std::string& body) {
    be(out, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    be(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
  };
  std::string header;
  be(header, w);
  be(header, h);
  // The explicit length of 5 keeps the zero bytes; built from the bare literal, the string would
  // end after the first byte.
  header += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, no interlace
  // Each row is one filter byte plus its pixels packed eight to a byte: a width of 16384 gives 1 +
  // 2048 = 2049 bytes, and 16384 rows give 33570816. The cast makes the product a size_t.
  std::string raw(static_cast<size_t>(rows) * (1 + (w + 7) / 8), '\0');
  uLongf size = compressBound(raw.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), 9);
  // `size` went in as the room available and came back as the bytes written, so the unused tail is
  // cut before the data becomes a chunk.
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

// Two cases exceed the 4096x4096 limit, one of them a complete image; the third is within it but
// carries one row. All must be refused without the memory their headers ask for.
TEST(ContentSafety, AnImageIsCheckedAgainstItsHeaderBeforeItGetsMemory) {
  struct Case {
    const char* name;
    std::string png;
    const char* message;
  } cases[] = {
      {"a 16384x16384 header on a few bytes", ZeroPng(16384, 16384, 1),
       "claims 16384x16384 pixels; images are read up to 4096x4096"},
      {"a valid all-zero 16384x16384 image", ZeroPng(16384, 16384, 16384),
       "claims 16384x16384 pixels; images are read up to 4096x4096"},
      {"a 4096x4096 header on a few bytes", ZeroPng(4096, 4096, 1), "too little for the 4096x4096 pixels"},
  };
  // A headless run draws no UI and so reads no icon: these runs draw offscreen, as a window does.
  testsupport::TempDir data, shots;
  const std::string shot = shots.path() + "/shot.png";
  // The peak with the shipped icons is the baseline, so the limit below measures what the bad
  // image adds and not what the game needs anyway.
  long shippedPeak = 0;
  Result shipped =
      RunGameMeasured({"--screenshot", shot, "--frames", "30", "--data-dir", data.path()}, shippedPeak);
  ASSERT_EQ(shipped.exitCode, 0) << shipped.err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zeros pack so well that even the complete 16384x16384 image stays this small, so the size of
    // the file gives no hint of the memory its pixels would take.
    ASSERT_LT(c.png.size(), 200000u);
    testsupport::TempDir res;
    MirrorResources(res, {"UI/Icons"});
    Replace(res, "UI/Icons/Coin.png", c.png);
    // Peaks are in KiB, so the 128 * 1024 allowed above the baseline is 128 MiB.
    long peak = 0;
    Result r = RunGameMeasured(
        {"--screenshot", shot, "--frames", "30", "--resources", res.path(), "--data-dir", data.path()}, peak);
    EXPECT_NE(r.err.find("UI/Icons/Coin.png' "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.Summary().count("frames")) << r.err;
    // Pixels of the claimed size would be 256 MiB and more.
    EXPECT_LT(peak, shippedPeak + 128 * 1024) << "peak " << peak << " KiB against " << shippedPeak;
  }
}

}  // namespace
}  // namespace app_test
