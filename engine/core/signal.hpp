// A listener list that stays sound when listeners add or remove listeners while it is emitting.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

using ListenerId = std::uint64_t;

// Listeners are called by order (lower first), and in registration order within one order. A
// dispatcher that must see an event before everyone else registers with kEarlyListener.
inline constexpr int kEarlyListener = -1;

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId add(Fn fn, int order = 0) {
    ListenerId id = ++nextId_;
    auto at = std::find_if(slots_.begin(), slots_.end(), [order](const auto& s) { return s->order > order; });
    slots_.insert(at, std::make_shared<Slot>(Slot{id, std::move(fn), true, order}));
    return id;
  }
  void remove(ListenerId id) {
    for (auto& s : slots_)
      if (s->id == id) s->alive = false;
    if (depth_ == 0) compact();
  }
  void clear() {
    for (auto& s : slots_) s->alive = false;
    if (depth_ == 0) compact();
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (auto& s : slots_) n += s->alive ? 1 : 0;
    return n;
  }
  // Listeners added during the emit are not called for this emit; removed ones are skipped.
  // `guard` runs each call (it is how the engine's error boundary wraps listeners).
  template <class Guard>
  void emitGuarded(Guard&& guard, Args... args) {
    auto snapshot = slots_;
    ++depth_;
    for (auto& s : snapshot) {
      if (!s->alive) continue;
      guard([&] { s->fn(args...); });
    }
    if (--depth_ == 0) compact();
  }
  void emit(Args... args) {
    emitGuarded([](auto&& f) { f(); }, args...);
  }

 private:
  struct Slot {
    ListenerId id;
    Fn fn;
    bool alive;
    int order;
  };
  void compact() {
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
  }
  std::vector<std::shared_ptr<Slot>> slots_;
  ListenerId nextId_ = 0;
  int depth_ = 0;
};

}  // namespace eng
