#pragma once
// A list of listeners that widgets fire (a button's click, a slider's value change...).
// Listeners run in the order they were added. Adding or removing listeners from inside a
// listener is safe: the call in progress runs the listeners that were there when it began,
// minus any removed meanwhile.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    if (!fn) return 0;
    int id = ++nextId_;
    listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn), true}));
    return id;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->live = false;
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() {
    for (auto& e : listeners_) e->live = false;
    listeners_.clear();
  }
  int GetListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (auto& e : snapshot)
      if (e->live) e->fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> listeners_;
  int nextId_ = 0;
};

}  // namespace platform
