#pragma once
// Index chores shared by the three item catalogues.
#include <algorithm>
#include <vector>

#include "platform/core/Log.h"

namespace game::catalogue {

// `index` clamped into the list; 0 for an empty list.
template <class T>
int Clamp(int index, const std::vector<T>& items) {
  if (items.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(items.size()) - 1);
}

// Walks back from `index` (clamped), wrapping below 0 to the last item, to the first item
// that is usable now. After one full lap without a usable item the clamped index stays and
// the fault is logged: the content must always offer one.
template <class T>
int WalkBackToUsable(int index, const std::vector<T>& items, const char* catalogueName) {
  const int start = Clamp(index, items);
  const int n = static_cast<int>(items.size());
  int i = start;
  for (int step = 0; step < n; ++step) {
    if (items[static_cast<size_t>(i)].freeOrBoughtItem()) return i;
    i = i == 0 ? n - 1 : i - 1;
  }
  platform::LogLine(platform::LogLevel::Error, catalogueName, ": no usable item in the catalogue (", n,
                    " items); keeping index ", start);
  return start;
}

}  // namespace game::catalogue
