#pragma once
// The test command runs every benchmark once with NL_BENCH_SMOKE=1, so a benchmark that can
// no longer run fails it: its repetitions, iterations and warm-up shrink to one short run.
// Measurements take the counts as written.
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bench {

inline bool Smoke() {
  const char* s = std::getenv("NL_BENCH_SMOKE");
  return s && *s && std::strcmp(s, "0") != 0;
}

// `n` for a measurement, `smoke` (at most n) for the smoke run.
inline int Count(int n, int smoke = 1) {
  return Smoke() ? std::min(n, smoke) : n;
}

}  // namespace bench
