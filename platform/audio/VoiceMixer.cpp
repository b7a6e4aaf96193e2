/*
 * Resamples every voice of a snapshot by linear interpolation and sums them into one stereo block.
 * Cursors and last gains live in states_ between calls; a call reads them there, collects the
 * advanced copies in next_ and swaps the two. No lock guards these lists, so calls on one mixer
 * must not overlap.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

void VoiceMixer::Mix(const MixSnapshot& snapshot, float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(frames, 0)));
  if (frames <= 0) return;
  next_.clear();
  if (next_.capacity() < snapshot.voices.size()) next_.reserve(std::max<size_t>(snapshot.voices.size(), 64));

  for (const MixVoice& v : snapshot.voices) {
    const AudioClip* clip = v.clip.get();
    if (!clip || clip->samples() == 0) continue;
    const double clipFrames = clip->samples();
    auto prev = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.id == v.id; });
    State st;
    if (prev != states_.end() && prev->generation == v.generation) {
      st = *prev;
    } else {
      // A voice the mixer has not played yet (or one the game moved) starts where the
      // game says, at its full gain so an attack is not softened.
      st = State{v.id, v.generation, v.position * clip->frequency(), v.gainLeft, v.gainRight, false};
    }
    if (!st.ended) {
      // Clip frames per output frame: a 22050 Hz clip at rate 1 in a 44100 Hz mixer steps 0.5.
      // Negative rates hold still.
      const double step = std::max(0.0, v.rate) * clip->frequency() / frequency_;
      // Gains ramp across the block to avoid clicks: 0 to 1 over 4 frames gives 0.25, 0.5, 0.75,
      // 1.
      const float dl = (v.gainLeft - st.gainLeft) / static_cast<float>(frames);
      const float dr = (v.gainRight - st.gainRight) / static_cast<float>(frames);
      float gl = st.gainLeft, gr = st.gainRight;
      const int ch = clip->channels();
      const float* data = clip->data().data();
      double cursor = st.cursor;
      for (int i = 0; i < frames; ++i) {
        gl += dl;
        gr += dr;
        if (cursor >= clipFrames) {
          if (!v.loop) {
            st.ended = true;
            break;
          }
          // Keeps the overshoot, even past several lengths: 250.5 in a 100-frame clip resumes at
          // 50.5.
          cursor = std::fmod(cursor, clipFrames);
        }
        if (cursor < 0) cursor = 0;
        const int64_t i0 = static_cast<int64_t>(cursor);
        const float frac = static_cast<float>(cursor - static_cast<double>(i0));
        int64_t i1 = i0 + 1;
        // The last frame blends towards frame 0 in a loop and towards itself otherwise.
        if (i1 >= clip->samples()) i1 = v.loop ? 0 : i0;
        float l, r;
        if (ch == 2) {
          l = data[i0 * 2] + (data[i1 * 2] - data[i0 * 2]) * frac;
          r = data[i0 * 2 + 1] + (data[i1 * 2 + 1] - data[i0 * 2 + 1]) * frac;
        } else {
          l = r = data[i0] + (data[i1] - data[i0]) * frac;
        }
        out[i * 2] += l * gl;
        out[i * 2 + 1] += r * gr;
        cursor += step;
      }
      st.cursor = cursor;
      st.gainLeft = v.gainLeft;
      st.gainRight = v.gainRight;
    }
    // Ended voices are kept too; otherwise a snapshot still listing one would start it again.
    next_.push_back(st);
  }
  // Voices missing from the snapshot have stopped or paused: forget them.
  std::swap(states_, next_);
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace platform
