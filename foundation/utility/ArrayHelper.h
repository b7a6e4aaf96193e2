#pragma once
// Array chores. Every operation returns a new array.
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Random.h"

namespace game {

// Element types that can be missing: pointers and handles.
template <class T>
concept NullableElement = requires(const T& t) {
  { t == nullptr } -> std::convertible_to<bool>;
};

class ArrayHelper {
 public:
  // Answers true for the items to drop.
  template <class T>
  using IsNullAction = std::function<bool(const T&)>;

  template <class T>
  static std::vector<T> AddNewItemAtFirst(const std::vector<T>& array, const T& newItem) {
    std::vector<T> out;
    out.reserve(array.size() + 1);
    out.push_back(newItem);
    out.insert(out.end(), array.begin(), array.end());
    return out;
  }

  template <class T>
  static std::vector<T> AddNewItemAtLast(const std::vector<T>& array, const T& newItem) {
    std::vector<T> out(array);
    out.push_back(newItem);
    return out;
  }

  // Index of the first element that is the very same object as `item`, or -1.
  template <NullableElement T>
  static int GetIndex(const std::vector<T>& inputArray, const T& item) {
    for (size_t i = 0; i < inputArray.size(); ++i)
      if (inputArray[i] == item) return static_cast<int>(i);
    return -1;
  }

  template <class T>
  static std::vector<T> RemoveItemAtFirst(const std::vector<T>& array) {
    if (array.empty()) return array;
    return std::vector<T>(array.begin() + 1, array.end());
  }

  template <class T>
  static std::vector<T> RemoveItemAtLast(const std::vector<T>& array) {
    if (array.empty()) return array;
    return std::vector<T>(array.begin(), array.end() - 1);
  }

  // All items but the one at `index`; an index outside the array changes nothing.
  template <class T>
  static std::vector<T> RemoveItemAtLast(const std::vector<T>& array, int index) {
    if (array.empty() || index < 0 || static_cast<size_t>(index) >= array.size()) return array;
    std::vector<T> out;
    out.reserve(array.size() - 1);
    for (size_t i = 0; i < array.size(); ++i)
      if (i != static_cast<size_t>(index)) out.push_back(array[i]);
    return out;
  }

  template <NullableElement T>
  static std::vector<T> RemoveNulls(const std::vector<T>& inputArray) {
    std::vector<T> out;
    for (const T& t : inputArray)
      if (!(t == nullptr)) out.push_back(t);
    return out;
  }

  template <class T>
  static std::vector<T> RemoveNulls(const std::vector<T>& inputArray, const IsNullAction<T>& isNullAction) {
    std::vector<T> out;
    for (const T& t : inputArray)
      if (!isNullAction || !isNullAction(t)) out.push_back(t);
    return out;
  }

  // A fresh, clock-seeded generator draws each next item among those not yet taken.
  template <class T>
  static std::vector<T> ShuffleArray(const std::vector<T>& inputArray) {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    platform::Rng rng(static_cast<int>(ticks ^ (ticks >> 32)));
    std::vector<T> left(inputArray);
    std::vector<T> out;
    out.reserve(left.size());
    while (!left.empty()) {
      const int pick = rng.Range(0, static_cast<int>(left.size()));
      out.push_back(left[static_cast<size_t>(pick)]);
      left.erase(left.begin() + pick);
    }
    return out;
  }
};

}  // namespace game
