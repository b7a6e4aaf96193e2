// Music clips: tracks of notes at a tempo. A track is one voice (wave, envelope, filters)
// and a line of notes, "C4:1 E4+G4:0.5 r:2 | x:0.25", each token pitch[:beats]:
// a note name or a frequency, a chord joined by '+', "r" for a rest, "x" for a hit at the
// voice's own frequency (drums on a noise voice). '|' marks bars and is ignored.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/audio/SynthParts.h"

namespace platform::synth {

namespace {

// Counted per track. A chord is one event, and rests are not stored.
constexpr size_t kMaxEvents = 20000;
constexpr double kMaxSeconds = 600.0;

struct NoteEvent {
  double startBeat = 0;
  double beats = 1;
  std::vector<double> hz;  // empty: rest
};

// Accepts the text only if all of it is a finite number, so "1x" and "inf" both fail.
bool ParseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Keeps a running beat and stamps each event with it. Bad tokens are logged and parsing goes on,
// so one typo does not silence the track; the result is false if any token was bad.
bool ParseNotes(const std::string& line, double hitHz, DescReader& r, const std::string& path,
                std::vector<NoteEvent>& events, double& totalBeats) {
  std::istringstream in(line);
  std::string token;
  double beat = 0;
  bool ok = true;
  while (in >> token) {
    if (token == "|") continue;
    std::string_view t(token);
    NoteEvent e;
    e.startBeat = beat;
    if (auto colon = t.find(':'); colon != std::string_view::npos) {
      if (!ParseNumber(t.substr(colon + 1), e.beats) || e.beats <= 0 || e.beats > 1024) {
        r.Error(path, "\"" + token + "\": the length after ':' must be a number of beats above 0");
        ok = false;
        // Skips the token before the beat moves on, so later notes start earlier by its length. A
        // bad pitch, by contrast, still takes up its time.
        continue;
      }
      t = t.substr(0, colon);
    }
    if (t != "r") {
      size_t pos = 0;
      // The `<=` lets a trailing '+' through as an empty part, so "C4+" is reported instead of
      // passing as a plain C4.
      while (pos <= t.size()) {
        size_t plus = t.find('+', pos);
        std::string_view part =
            t.substr(pos, plus == std::string_view::npos ? std::string_view::npos : plus - pos);
        double hz = 0;
        if (part == "x") {
          hz = hitHz;
        } else if (!NoteFrequency(part, hz) && !(ParseNumber(part, hz) && hz >= 1 && hz <= 20000)) {
          r.Error(path,
                  "\"" + token + "\": \"" + std::string(part) + "\" is not a note, a frequency, r or x");
          ok = false;
          // ParseNumber may have left an out-of-range value such as 50000 here. Clearing it drops
          // this pitch while the rest of the chord still plays.
          hz = 0;
        }
        if (hz > 0) e.hz.push_back(hz);
        if (plus == std::string_view::npos) break;
        pos = plus + 1;
      }
    }
    beat += e.beats;
    if (events.size() >= kMaxEvents) {
      r.Error(path, "more than " + std::to_string(kMaxEvents) + " notes; the rest are ignored");
      break;
    }
    if (!e.hz.empty()) events.push_back(std::move(e));
  }
  // Includes rests, so a closing rest lengthens the track.
  totalBeats = beat;
  return ok;
}

}  // namespace

bool RenderMusic(const json& d, DescReader& r, int sampleRate, int channels, uint32_t seed,
                 std::vector<float>& out, bool dry, int64_t& length) {
  const double tempo = r.Number(d, "tempo", 120.0, 20.0, 400.0, "");
  const double beatsPerBar = std::round(r.Number(d, "beatsPerBar", 4.0, 1.0, 32.0, ""));
  const bool loop = r.Bool(d, "loop", true, "");
  auto tracksIt = d.find("tracks");
  if (tracksIt == d.end() || !tracksIt->is_array() || tracksIt->empty()) {
    r.Error("tracks", "expected a non-empty list of tracks");
    return false;
  }

  struct Track {
    Layer voice;
    double legato = 0.9;
    std::vector<NoteEvent> events;
  };
  std::vector<Track> tracks;
  double longest = 0;
  for (size_t i = 0; i < tracksIt->size(); ++i) {
    const json& tj = (*tracksIt)[i];
    std::string path = "tracks[" + std::to_string(i) + "]";
    if (!tj.is_object()) {
      r.Error(path, "expected an object");
      continue;
    }
    std::vector<const char*> keys(kVoiceKeys);
    keys.push_back("notes");
    keys.push_back("legato");
    for (auto k = tj.begin(); k != tj.end(); ++k) {
      if (std::find_if(keys.begin(), keys.end(), [&](const char* n) { return k.key() == n; }) == keys.end())
        r.Error(path + "." + k.key(), "unknown field, ignored");
    }
    Track t;
    ReadVoice(tj, t.voice, r, path);
    t.legato = r.Number(tj, "legato", 0.9, 0.01, 1.0, path);
    std::string notes = r.String(tj, "notes", "", path);
    if (notes.empty()) {
      r.Error(path + ".notes", "missing or empty");
      continue;
    }
    double beats = 0;
    ParseNotes(notes, t.voice.frequency, r, path + ".notes", t.events, beats);
    longest = std::max(longest, beats);
    tracks.push_back(std::move(t));
  }
  // Also true when every track was skipped and the list is empty.
  if (std::none_of(tracks.begin(), tracks.end(), [](const Track& t) { return !t.events.empty(); })) {
    r.Error("tracks", "no track has any notes");
    return false;
  }

  // Rounds up to whole bars: 9 beats in 4/4 become 12. The small subtraction stops rounding error
  // in summed beats from adding an empty bar.
  double totalBeats = std::ceil(longest / beatsPerBar - 1e-9) * beatsPerBar;
  if (d.contains("bars")) {
    totalBeats = std::round(r.Number(d, "bars", 1.0, 1.0, 4096.0, "")) * beatsPerBar;
    if (longest > totalBeats + 1e-9) r.Warning("bars", "a track is longer than the bars given and is cut");
  }
  const double spb = 60.0 / tempo;
  if (totalBeats * spb > kMaxSeconds) {
    r.Error("bars",
            "the music would last longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    return false;
  }
  const int64_t frames = std::max<int64_t>(1, std::llround(totalBeats * spb * sampleRate));
  // The longest release of any track sets one shared tail, with 10 ms to spare, so the last note
  // can fade out completely.
  double maxRelease = 0;
  for (const Track& t : tracks) maxRelease = std::max(maxRelease, t.voice.env.release);
  const int64_t tail = std::llround((maxRelease + 0.01) * sampleRate);
  // A loop folds its tail into the start; otherwise the tail rings on after the last bar.
  length = loop ? frames : frames + tail;
  if (dry) return true;
  out.assign(static_cast<size_t>(frames + tail) * channels, 0.f);

  uint32_t n = 0;
  for (const Track& t : tracks) {
    // The sweep is kept as a ratio, so it follows each note: a voice going from 200 to 100 Hz
    // makes a 440 Hz note fall to 220.
    const double sweepRatio = t.voice.frequencyEnd > 0 ? t.voice.frequencyEnd / t.voice.frequency : -1;
    for (const NoteEvent& e : t.events) {
      // Drops notes that start at or after the end set by "bars". A note that starts before it is
      // still rendered in full.
      if (e.startBeat >= totalBeats - 1e-9) continue;
      for (double hz : e.hz) {
        Layer l = t.voice;
        l.frequency = hz;
        l.frequencyEnd = sweepRatio > 0 ? hz * sweepRatio : -1;
        l.start = e.startBeat * spb;
        // At tempo 120 a beat lasts 0.5 s, so a legato of 0.9 holds a one-beat note for 0.45 s
        // before its release.
        l.gate = e.beats * spb * t.legato;
        // The counter runs over every pitch of all tracks, so repeated noise hits differ from one
        // another yet come out the same on each render.
        l.seed = seed ^ (0x9E3779B9u * ++n);
        RenderLayer(l, sampleRate, channels, out, frames + tail);
      }
    }
  }
  // The tail is added, not cross-faded, so attacks on the first beat keep their full level. If the
  // tail is longer than the loop, only one loop length of it is folded in.
  if (loop) {
    // Notes ringing past the end carry on at the start, as they would when the loop repeats.
    for (int64_t i = 0; i < tail && i < frames; ++i)
      for (int c = 0; c < channels; ++c)
        out[static_cast<size_t>(i) * channels + c] += out[static_cast<size_t>(frames + i) * channels + c];
    // Only after folding, since this discards the tail.
    out.resize(static_cast<size_t>(frames) * channels);
  }
  return true;
}

}  // namespace platform::synth
