#pragma once
// Mixing of the voices the game is playing. The main thread describes every playing voice
// once per frame in a MixSnapshot; the device thread mixes from the latest snapshot.
// The mixer keeps each voice's own play cursor between snapshots (so playback is
// continuous whatever the frame rate) and takes the snapshot's position only for a voice it
// has not seen, or after the game restarted or moved it (a new generation).
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

struct MixVoice {
  uint64_t id = 0;          // stable for as long as the voice plays
  uint32_t generation = 0;  // changes when the game restarts or seeks the voice
  AudioClipPtr clip;
  double position = 0;  // seconds into the clip when the snapshot was made
  double rate = 1;      // playback speed (pitch, and time scale when audio follows it)
  float gainLeft = 1, gainRight = 1;
  bool loop = false;
};

struct MixSnapshot {
  std::vector<MixVoice> voices;
};

class VoiceMixer {
 public:
  explicit VoiceMixer(int outputFrequency) : frequency_(outputFrequency) {}

  // Writes `frames` stereo frames (interleaved float, clamped to [-1, 1]) into `out`.
  void Mix(const MixSnapshot& snapshot, float* out, int frames);

  int frequency() const { return frequency_; }
  size_t trackedVoices() const { return states_.size(); }

 private:
  struct State {
    uint64_t id;
    uint32_t generation;
    double cursor;  // clip frames
    float gainLeft, gainRight;
    bool ended;
  };
  int frequency_;
  std::vector<State> states_;
  std::vector<State> next_;
};

}  // namespace platform
