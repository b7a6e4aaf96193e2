// The clip synthesiser: lengths and loudness as described, pitch, seamless loops,
// determinism, and clear errors for bad descriptors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;
using nlohmann::json;

namespace {

// Amplitude 1.0 gives 0 dB and 0.5 about -6.02 dB. Silence gives minus infinity, which fails a
// nearness check instead of passing unnoticed.
double Db(double linear) {
  return 20.0 * std::log10(linear);
}

// Upward zero crossings per second of channel 0.
double MeasuredFrequency(const AudioClip& c, int from = 0, int to = -1) {
  // A negative end means the whole clip is measured.
  if (to < 0) to = c.samples();
  int crossings = 0;
  // Each step looks back one sample, so the loop starts one past the window's first. A wave that
  // starts exactly at zero gets no crossing for that start, so a count can be one short.
  for (int i = from + 1; i < to; ++i)
    if (c.Sample(i - 1, 0) < 0 && c.Sample(i, 0) >= 0) ++crossings;
  // 80 crossings in 8820 samples at 44100 Hz give 400 Hz, and one crossing more or less moves that
  // by 5 Hz. Short windows therefore need wide tolerances.
  return crossings * static_cast<double>(c.frequency()) / (to - from);
}

// One row of the table below. The label serves both as the clip's name and as the suffix of the
// test's name, so it must be unique and hold only letters and digits.
struct LengthLoudnessCase {
  const char* label;
  const char* descriptor;
  // The expected length is stated apart from the descriptor, because some rows leave it to be
  // worked out from layers, notes or bars.
  double seconds;
  int channels;
  // Anything other than "peak" is measured as RMS.
  const char* measure;  // "peak" or "rms"
  double db;
};

class SynthLengthLoudness : public testing::TestWithParam<LengthLoudnessCase> {};

TEST_P(SynthLengthLoudness, MatchesDescriptor) {
  const auto& c = GetParam();
  // The capture starts before the clip is made, so that errors from making it are counted.
  LogCapture cap;
  AudioClipPtr clip = AudioClip::Synthesize(json::parse(c.descriptor), c.label);
  ASSERT_TRUE(clip);
  // The first captured line is shown on failure. The empty check is needed because front() on an
  // empty list is undefined.
  EXPECT_EQ(cap.Count(LogLevel::Error), 0) << (cap.lines().empty() ? "" : cap.lines().front().text);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), c.channels);
  // Rounding, not truncation, keeps products such as (4 + 529/44100) * 44100 at 176929 when the
  // floating-point result lands just below the whole number.
  EXPECT_EQ(clip->samples(), static_cast<int>(std::llround(c.seconds * 44100)));
  EXPECT_NEAR(clip->length(), c.seconds, 1.0 / 44100);
  // The string is wrapped because == on two char pointers would compare addresses, not text.
  double measured = std::string(c.measure) == "peak" ? clip->Peak() : clip->Rms();
  // 0.05 dB is about 0.6% in amplitude.
  EXPECT_NEAR(Db(measured), c.db, 0.05);
  // This matters most for the RMS rows, whose target does not itself fix the peak.
  EXPECT_LE(clip->Peak(), 1.0f);

  // Described for rendering on first use (as the clip tables load them): the same shape
  // before any sample exists, then the very same samples.
  AudioClipPtr lazy = AudioClip::Describe(json::parse(c.descriptor), c.label);
  ASSERT_TRUE(lazy);
  // The shape is compared before data() is called, since asking for the samples is what renders
  // them.
  EXPECT_EQ(lazy->channels(), clip->channels());
  EXPECT_EQ(lazy->samples(), clip->samples());
  EXPECT_EQ(lazy->length(), clip->length());
  // The match is exact, float by float. Both clips must have the same name, because an unseeded
  // noise layer varies with it.
  EXPECT_EQ(lazy->data(), clip->data());
  // The same capture is still running, so this covers both ways of making the clip.
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);
}

// In LengthFromTimedLayers the first layer starts at 0.1 s, lasts 0.3 s and releases for 0.1 s, so
// it ends at 0.5 s. The second ends at 0.2 s and does not set the length. The lambda at the end
// names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, SynthLengthLoudness,
    testing::Values(
        LengthLoudnessCase{"ToneByPeak",
                           R"({"duration":0.5,"peakDb":-6,"layers":[{"wave":"sine","frequency":440}]})", 0.5,
                           1, "peak", -6},
        LengthLoudnessCase{"NoiseByRms",
                           R"({"duration":1.25,"rmsDb":-20,"layers":[{"wave":"noise","lowpass":2000}]})",
                           1.25, 1, "rms", -20},
        LengthLoudnessCase{"DefaultPeakIsMinus3",
                           R"({"duration":0.2,"layers":[{"wave":"square","frequency":300}]})", 0.2, 1, "peak",
                           -3},
        LengthLoudnessCase{"LengthFromTimedLayers",
                           R"({"peakDb":-1,"layers":[{"frequency":200,"start":0.1,"duration":0.3,
                               "envelope":{"release":0.1}},{"wave":"saw","frequency":90,"duration":0.2}]})",
                           0.5, 1, "peak", -1},
        LengthLoudnessCase{"StereoLayers",
                           R"({"duration":0.3,"channels":2,"rmsDb":-15,"layers":[{"wave":"triangle",
                               "frequency":"C4","pan":-0.5},{"wave":"sine","frequency":"G4","pan":0.7}]})",
                           0.3, 2, "rms", -15},
        LengthLoudnessCase{"EngineLoop",
                           R"({"kind":"engine","rpm":3000,"cylinders":2,"duration":2,"rmsDb":-16})", 2.0, 1,
                           "rms", -16},
        // 2 bars of 4 beats at 120 bpm: 4 s, stereo by default for music.
        LengthLoudnessCase{"MusicBars",
                           R"({"kind":"music","tempo":120,"bars":2,"peakDb":-2,"tracks":[{"wave":"triangle",
                               "notes":"C4:1 E4:1 G4:2 | A3+C4+E4:4"}]})",
                           4.0, 2, "peak", -2},
        // Not looped: the last notes' release (2 ms) and 10 ms ring on after the bars.
        LengthLoudnessCase{"MusicOnceRingsOn",
                           R"({"kind":"music","tempo":120,"bars":2,"loop":false,"peakDb":-2,"tracks":[
                               {"wave":"triangle","notes":"C4:1 E4:1 G4:2 | A3+C4+E4:4"}]})",
                           4.0 + 529.0 / 44100, 2, "peak", -2},
        // Without bars the music rounds up to whole bars: 5 beats in 3/4 at 90 bpm = 2 bars = 4 s.
        LengthLoudnessCase{"MusicWholeBars",
                           R"({"kind":"music","tempo":90,"beatsPerBar":3,"channels":1,"peakDb":-3,"tracks":[
                               {"notes":"A4:2 r:1 B4:2"}]})",
                           4.0, 1, "peak", -3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Synth, PitchFollowsFrequencyNoteNamesAndSweeps) {
  auto tone = AudioClip::Synthesize(json::parse(R"({"duration":1,"layers":[{"frequency":"A4"}]})"), "a4");
  ASSERT_TRUE(tone);
  // Over exactly one second the count of crossings is the frequency, so 2 Hz leaves room for a
  // crossing lost at the edges.
  EXPECT_NEAR(MeasuredFrequency(*tone), 440, 2);

  auto sharp = AudioClip::Synthesize(json::parse(R"({"duration":1,"layers":[{"frequency":"C#5"}]})"), "cs5");
  ASSERT_TRUE(sharp);
  // C#5 lies four semitones above A4: 440 * 2^(4/12) = 554.37.
  EXPECT_NEAR(MeasuredFrequency(*sharp), 554.37, 2);

  // An exponential sweep from 200 to 800 Hz over 2 s passes 400 Hz at its middle.
  auto sweep = AudioClip::Synthesize(
      json::parse(
          R"({"duration":2,"layers":[{"frequency":200,"frequencyEnd":800,"envelope":{"release":0}}]})"),
      "sweep");
  ASSERT_TRUE(sweep);
  // w is 0.1 s, so each window below spans 0.2 s, long enough to count dozens of cycles.
  const int mid = sweep->samples() / 2, w = 4410;
  // A linear sweep would be at 500 Hz here, far outside the tolerance, so this tells the two
  // curves apart.
  EXPECT_NEAR(MeasuredFrequency(*sweep, mid - w, mid + w), 400, 15);
  // The window 0 to 0.2 s is centred on 0.1 s, which is 0.05 of the sweep: 200 * 4^0.05 is about
  // 214 Hz.
  EXPECT_NEAR(MeasuredFrequency(*sweep, 0, 2 * w), 200 * std::pow(4.0, 0.05), 15);
}

// With peakDb 0 the loudest point is scaled to 1.0, so window peaks can be compared directly with
// the envelope's levels.
TEST(Synth, EnvelopeShapesTheLevel) {
  // 0.1 s attack, then sustain 0.5 until the release over the last 0.2 s.
  auto c = AudioClip::Synthesize(json::parse(R"({"duration":1,"peakDb":0,"layers":[{"frequency":1000,
      "envelope":{"attack":0.1,"decay":0.1,"sustain":0.5,"release":0.2}}]})"),
                                 "env");
  ASSERT_TRUE(c);
  // A 1000 Hz tone has a 1 ms cycle and the shortest window used is 10 ms, so the peak reflects
  // the envelope and not the phase of the wave.
  auto windowPeak = [&](double t0, double t1) {
    float p = 0;
    for (int i = static_cast<int>(t0 * 44100); i < static_cast<int>(t1 * 44100); ++i)
      p = std::max(p, std::abs(c->Sample(i, 0)));
    return p;
  };
  // A straight rise over 0.1 s would have reached 0.2 by 20 ms.
  EXPECT_LT(windowPeak(0.0, 0.02), 0.25f);          // still rising
  EXPECT_NEAR(windowPeak(0.09, 0.11), 1.0f, 0.03);  // the top of the attack
  // This window lies clear of the decay, which ends at 0.2 s, and of the release, which starts at
  // 0.8 s.
  EXPECT_NEAR(windowPeak(0.4, 0.6), 0.5f, 0.02);    // sustain
  // A straight fall from 0.5 over 0.2 s leaves 0.025 at 10 ms before the end.
  EXPECT_LT(windowPeak(0.99, 1.0), 0.05f);          // released
}

TEST(Synth, LoopsJoinWithoutASeam) {
  // The lengths do not fit the content: 123.4 Hz for 0.77 s is 95.02 cycles, and the 7.3 Hz
  // tremolo makes 5.62 turns. Simply cutting the clip there would leave a mismatch at the join.
  for (const char* d : {R"({"kind":"engine","rpm":2650,"cylinders":3,"duration":1.3})",
                        R"({"duration":0.77,"loop":true,"layers":[{"wave":"triangle","frequency":123.4},
                            {"wave":"noise","gain":0.3,"lowpass":1500,"tremolo":{"rate":7.3,"depth":0.5}}]})"}) {
    auto c = AudioClip::Synthesize(json::parse(d), "loop");
    ASSERT_TRUE(c) << d;
    // The jump from the last frame back to the first is no bigger than the steps inside.
    std::vector<float> steps;
    for (int i = 1; i < c->samples(); ++i) steps.push_back(std::abs(c->Sample(i, 0) - c->Sample(i - 1, 0)));
    std::sort(steps.begin(), steps.end());
    // The 99th percentile is used rather than the maximum, so that a few unusually large steps
    // cannot excuse an audible jump. For 0.77 s there are 33956 sorted steps and the index is
    // 33616.
    float p99 = steps[steps.size() * 99 / 100];
    float seam = std::abs(c->Sample(0, 0) - c->Sample(c->samples() - 1, 0));
    EXPECT_LE(seam, p99) << d;
    // A silent clip would pass the seam check, as zero is no bigger than zero.
    EXPECT_GT(c->Rms(), 0.01f);
  }
}

TEST(Synth, TimedLayersInALoopStartAtOnceAndWrapTheirTails) {
  // A hit at the start and one whose release runs 0.1 s past the end of a 1 s loop.
  auto c = AudioClip::Synthesize(json::parse(R"({"duration":1,"loop":true,"peakDb":0,"layers":[
      {"wave":"square","frequency":1000,"start":0,"duration":0.05,"envelope":{"attack":0,"release":0}},
      {"frequency":300,"start":0.8,"duration":0.2,"envelope":{"attack":0,"release":0.1}}]})"),
                                 "hits");
  ASSERT_TRUE(c);
  // The explicit duration fixes the length. The release that runs past it must not lengthen the
  // loop.
  ASSERT_EQ(c->samples(), 44100);
  auto peak = [&](double t0, double t1) {
    float p = 0;
    for (int i = static_cast<int>(t0 * 44100); i < static_cast<int>(t1 * 44100); ++i)
      p = std::max(p, std::abs(c->Sample(i, 0)));
    return p;
  };
  // 2 ms holds two cycles of the square wave, so a hit at full level shows at once, while a
  // fade-in would keep it low.
  EXPECT_GT(peak(0.0, 0.002), 0.5f);   // not faded in by the loop's cross-fade
  // The first hit ends at 0.05 s with no release, so sound in this window can only be the wrapped
  // tail.
  EXPECT_GT(peak(0.06, 0.09), 0.05f);  // the second hit's release, wrapped round
  // The tail ends at 0.1 s and the second hit starts at 0.8 s. With 10 ms of margin at both ends,
  // the gap must be exactly zero.
  EXPECT_EQ(peak(0.11, 0.79), 0.f);
}

TEST(Synth, MusicLoopCarriesRingingNotesIntoItsStart) {
  // One long-release note on the last beat: in a loop its tail sounds at the start.
  const char* d = R"({"kind":"music","tempo":60,"bars":1,"channels":1,"loop":%s,"tracks":[
      {"legato":1,"envelope":{"attack":0.001,"release":0.5},"notes":"r:3 A4:1"}]})";
  // The buffer must hold the whole filled-in template. snprintf would cut a longer one short, and
  // json::parse throws on the broken text.
  char buf[512];
  std::snprintf(buf, sizeof buf, d, "true");
  auto looped = AudioClip::Synthesize(json::parse(buf), "looped");
  std::snprintf(buf, sizeof buf, d, "false");
  auto once = AudioClip::Synthesize(json::parse(buf), "once");
  ASSERT_TRUE(looped && once);
  // Four beats at 60 bpm take 4 s. The note sounds from 3 s to 4 s and its release runs on to
  // about 4.5 s.
  EXPECT_EQ(looped->samples(), 4 * 44100);
  EXPECT_GT(once->samples(), 4 * 44100);  // keeps the release after the last bar
  float headLooped = 0, headOnce = 0;
  // The first 0.1 s falls inside the three-beat rest, so only a tail carried over from the end can
  // sound there.
  for (int i = 0; i < 4410; ++i) {
    headLooped = std::max(headLooped, std::abs(looped->Sample(i, 0)));
    headOnce = std::max(headOnce, std::abs(once->Sample(i, 0)));
  }
  EXPECT_GT(headLooped, 0.2f);
  EXPECT_EQ(headOnce, 0.f);
}

TEST(Synth, IsDeterministicAndSeeded) {
  json d = json::parse(R"({"duration":0.3,"layers":[{"wave":"noise"}]})");
  auto a = AudioClip::Synthesize(d, "Noise");
  auto b = AudioClip::Synthesize(d, "Noise");
  auto other = AudioClip::Synthesize(d, "OtherNoise");
  // The seed goes in only after the first three clips are made, so those still depend on their
  // names.
  d["seed"] = 7;
  auto seeded1 = AudioClip::Synthesize(d, "One");
  auto seeded2 = AudioClip::Synthesize(d, "Two");
  ASSERT_TRUE(a && b && other && seeded1 && seeded2);
  EXPECT_EQ(a->data(), b->data());
  // Only the name differs here, so two unseeded noise clips with different names do not sound
  // identical.
  EXPECT_NE(a->data(), other->data());
  // An explicit seed overrides the name as the source of the noise.
  EXPECT_EQ(seeded1->data(), seeded2->data());
}

// A fault either leaves no clip at all or is reported while a clip is still made. The flag
// yieldsClip says which is expected.
struct BadCase {
  const char* label;
  const char* descriptor;
  bool yieldsClip;
  const char* logFragment;
};

class SynthBadDescriptor : public testing::TestWithParam<BadCase> {};

TEST_P(SynthBadDescriptor, LogsAndFallsBack) {
  const auto& c = GetParam();
  LogCapture cap;
  AudioClipPtr clip = AudioClip::Synthesize(json::parse(c.descriptor), "Bad");
  // A mismatch does not stop the test, so the log checks still run and the clip is tested for null
  // before use.
  EXPECT_EQ(clip != nullptr, c.yieldsClip);
  EXPECT_TRUE(cap.Contains(c.logFragment, LogLevel::Error)) << c.label;
  // The message must carry the clip's name, so that the faulty entry can be found in a table.
  EXPECT_TRUE(cap.Contains("audio clip \"Bad\"", LogLevel::Error));
  if (clip) {
    // The clip made in spite of the fault must be audible, not an empty placeholder.
    EXPECT_GT(clip->Peak(), 0.f);
  }

  // A described clip reports the same faults when described, and nothing more when its
  // samples are rendered later.
  LogCapture lazyCap;
  AudioClipPtr lazy = AudioClip::Describe(json::parse(c.descriptor), "Bad");
  EXPECT_EQ(lazy != nullptr, c.yieldsClip);
  EXPECT_TRUE(lazyCap.Contains(c.logFragment, LogLevel::Error)) << c.label;
  // The count is taken before data() renders the samples, so any message added by rendering shows
  // up as a difference.
  const int described = lazyCap.Count(LogLevel::Error);
  if (lazy) {
    EXPECT_EQ(lazy->data(), clip->data());
    EXPECT_EQ(lazyCap.Count(LogLevel::Error), described) << "rendering logged the faults again";
  }
}

// The rows without a clip have nothing to play or no length. A single bad field still gives a
// clip: a duration of the wrong type does, while a missing one does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynthBadDescriptor,
    testing::Values(
        BadCase{"NotAnObject", R"([1,2])", false, "must be a JSON object"},
        BadCase{"UnknownKind", R"({"kind":"speech","duration":1})", false, "\"speech\" is not one of"},
        BadCase{"NoLayers", R"({"duration":1})", false, "non-empty list of layers"},
        BadCase{"NoDuration", R"({"layers":[{"frequency":300}]})", false, "give the clip a duration"},
        BadCase{"UnknownWave", R"({"duration":0.1,"layers":[{"wave":"pulse"}]})", true, "\"pulse\""},
        BadCase{"Typo", R"({"duration":0.1,"layers":[{"frequncy":300}]})", true,
                "layers[0].frequncy: unknown field"},
        BadCase{"OutOfRange", R"({"duration":0.1,"layers":[{"frequency":90000}]})", true,
                "is outside 1..20000"},
        BadCase{"BadNote", R"({"duration":0.1,"layers":[{"frequency":"H2"}]})", true, "not a note name"},
        BadCase{"WrongType", R"({"duration":"long","layers":[{"frequency":300}]})", true,
                "duration: expected a number"},
        BadCase{"BadMusicToken", R"({"kind":"music","tracks":[{"notes":"C4:1 Q9:1 E4:x"}]})", true,
                "\"Q9\" is not a note"},
        BadCase{"SilentMusic", R"({"kind":"music","tracks":[{"notes":"r:4"}]})", false,
                "no track has any notes"},
        BadCase{"BothLoudnessTargets", R"({"duration":0.1,"peakDb":-3,"rmsDb":-10,"layers":[{}]})", true,
                "not both"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Synth, RmsTargetThatWouldClipIsLimitedWithAWarning) {
  LogCapture cap;
  // A lone click has a tiny RMS; reaching -3 dB RMS would need a peak far above full scale.
  auto c = AudioClip::Synthesize(
      json::parse(R"({"duration":1,"rmsDb":-3,"layers":[{"frequency":1000,"duration":0.002}]})"), "Click");
  ASSERT_TRUE(c);
  // The gain stops where the peak reaches full scale. Sound at full scale for 2 ms of a 1 s clip
  // has an RMS of only about sqrt(0.002) = 0.045, or -27 dB.
  EXPECT_NEAR(c->Peak(), 1.0f, 1e-4);
  EXPECT_TRUE(cap.Contains("quieter than asked", LogLevel::Warning));

  // Only the samples show it, so a described clip says it when they are rendered.
  LogCapture lazyCap;
  auto lazy = AudioClip::Describe(
      json::parse(R"({"duration":1,"rmsDb":-3,"layers":[{"frequency":1000,"duration":0.002}]})"), "Click");
  ASSERT_TRUE(lazy);
  // This has to come before Peak(), which renders the samples and so brings out the warning.
  EXPECT_FALSE(lazyCap.Contains("quieter than asked", LogLevel::Warning));
  EXPECT_NEAR(lazy->Peak(), 1.0f, 1e-4);
  EXPECT_TRUE(lazyCap.Contains("quieter than asked", LogLevel::Warning));
}

// Clip tables on disk: a temp resources folder per test.
class ClipTables : public testing::Test {
 protected:
  // The process id and the test's name keep folders apart when several test processes run at once.
  // The clip cache outlives a test, so it is cleared lest a clip from another resources folder be
  // returned.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("nl_audio_clips_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // Write() opens files but creates no folders, so these must exist first.
    std::filesystem::create_directories(dir_ / "audio" / "clips");
    AudioClips::ClearCache();
  }
  void TearDown() override {
    // Tests that run later with other resources must not find this folder's clips in the cache.
    AudioClips::ClearCache();
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a clip
  // is loaded. A failed open is not reported here.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  std::filesystem::path dir_;
};

TEST_F(ClipTables, LoadsByNameFromEveryTableAndCaches) {
  Write("audio/clips/a.json", R"({"Low":{"duration":0.1,"layers":[{"frequency":100}]}})");
  Write("audio/clips/b.json", R"({"High":{"duration":0.2,"layers":[{"frequency":1000}]}})");
  Engine engine(dir_.string());
  AudioClipPtr low = AudioClips::Load("Low");
  AudioClipPtr high = AudioClips::Load("High");
  ASSERT_TRUE(low && high);
  EXPECT_EQ(low->name(), "Low");
  EXPECT_NEAR(high->length(), 0.2, 1e-4);
  // The pointers are compared, so an equal but newly made clip would fail.
  EXPECT_EQ(AudioClips::Load("Low"), low);  // the same rendered clip
  // The names come back sorted, not in table order: "High" is from the second file.
  EXPECT_EQ(AudioClips::Names(), (std::vector<std::string>{"High", "Low"}));
}

TEST_F(ClipTables, MissingDuplicateAndBrokenEntriesAreReported) {
  Write("audio/clips/a.json", R"({"Twice":{"duration":0.1,"layers":[{"frequency":100}]},
                                  "Broken":{"kind":"nonsense"}})");
  Write("audio/clips/b.json", R"({"Twice":{"duration":0.5,"layers":[{"frequency":200}]}})");
  Write("audio/clips/c.json", R"(not json)");
  Engine engine(dir_.string());
  LogCapture cap;
  AudioClipPtr twice = AudioClips::Load("Twice");
  ASSERT_TRUE(twice);
  // The two entries differ in length, 0.1 s against 0.5 s, so the length shows which one was used.
  EXPECT_NEAR(twice->length(), 0.1, 1e-4);  // the first table (by file name) wins
  EXPECT_TRUE(cap.Contains("described in both audio/clips/a.json and audio/clips/b.json", LogLevel::Error));
  // An unreadable table is reported without keeping the clips in the other tables from loading.
  EXPECT_TRUE(cap.Contains("audio/clips/c.json", LogLevel::Error));
  EXPECT_EQ(AudioClips::Load("Nowhere"), nullptr);
  EXPECT_TRUE(cap.Contains("audio clip \"Nowhere\" is not described", LogLevel::Error));
  EXPECT_EQ(AudioClips::Load("Broken"), nullptr);
  // The count is taken after the first failed load, so a second report of the same entry would
  // raise it.
  int errors = cap.Count(LogLevel::Error);
  EXPECT_EQ(AudioClips::Load("Broken"), nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error), errors);  // reported once
}

// The capture starts after the engine is built, so messages from its construction are not counted.
TEST(StarterClips, AllRenderCleanlyWithSound) {
  AudioClips::ClearCache();
  Engine engine(NL_RESOURCES_DIR);
  LogCapture cap;
  for (const char* name : {"Tone440", "Beep", "Chirp", "NoiseBurst", "Explosion", "EngineIdle", "EngineLoop",
                           "Wind", "MusicLoop"}) {
    AudioClipPtr c = AudioClips::Load(name);
    ASSERT_TRUE(c) << name;
    // Peak() needs the samples, so each clip is really rendered here and faults that only
    // rendering reveals reach the log.
    EXPECT_GT(c->Peak(), 0.1f) << name;
    EXPECT_LE(c->Peak(), 1.0f) << name;
  }
  // This must stay after the loop, once every clip has been rendered. Warnings count as failures
  // too.
  EXPECT_EQ(cap.Count(LogLevel::Warning) + cap.Count(LogLevel::Error), 0)
      << (cap.lines().empty() ? "" : cap.lines().front().text);
}

}  // namespace
