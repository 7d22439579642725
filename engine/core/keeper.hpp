// Keeper of timed entries (timers, tweens): ids, tags, pause/resume/cancel, removal deferred
// while the entries are being walked.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.hpp"

namespace eng {

using KeptId = std::uint64_t;

// What every kept entry carries; a kind derives from it.
struct Kept {
  KeptId id = 0;
  std::string tag;
  bool dead = false;
  bool paused = false;
  double pausedAt = 0;  // clock time of the pause, while paused
};

template <class T>
class Keeper {
 public:
  explicit Keeper(const Clock& clock) : clock_(clock) {}

  static auto byId(KeptId id) {
    return [id](const T& e) { return e.id == id; };
  }
  static auto byTag(const std::string& tag) {
    return [&tag](const T& e) { return e.tag == tag; };
  }
  static auto all() {
    return [](const T&) { return true; };
  }

  KeptId add(std::shared_ptr<T> e) {
    e->id = ++next_;
    KeptId id = e->id;
    entries_.push_back(std::move(e));
    return id;
  }

  // Runs op on every live entry that pred picks. By index, holding the entry: op may add
  // entries (they are walked too) or cancel any, this one included.
  template <class Pred, class Op>
  void each(Pred pred, Op op) {
    Hold hold(*this);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::shared_ptr<T> keep = entries_[i];
      if (!keep->dead && pred(*keep)) op(*keep);
    }
  }

  // onCancel(entry) runs for each entry cancelled, after it is marked dead.
  template <class Pred, class OnCancel>
  void cancel(Pred pred, OnCancel onCancel) {
    each(pred, [this, &onCancel](T& e) {
      kill(e);
      onCancel(e);
    });
  }
  template <class Pred>
  void cancel(Pred pred) {
    cancel(pred, [](T&) {});
  }
  template <class Pred>
  void pause(Pred pred) {
    each(pred, [this](T& e) {
      if (!e.paused) e.paused = true, e.pausedAt = clock_.now();
    });
  }
  // shift(entry, now) moves the entry's times past the pause; paused is cleared after it.
  template <class Pred, class Shift>
  void resume(Pred pred, Shift shift) {
    each(pred, [this, &shift](T& e) {
      if (!e.paused) return;
      shift(e, clock_.now());
      e.paused = false;
    });
  }

  void kill(T& e) { e.dead = anyDead_ = true; }

  T* find(KeptId id) const {
    for (auto& e : entries_)
      if (e->id == id && !e->dead) return e.get();
    return nullptr;
  }
  std::shared_ptr<T> share(const T* e) const {
    for (auto& s : entries_)
      if (s.get() == e) return s;
    return nullptr;
  }
  bool exists(KeptId id) const { return find(id) != nullptr; }
  template <class Pred>
  std::size_t count(Pred pred) const {
    std::size_t n = 0;
    for (auto& e : entries_) n += (!e->dead && pred(*e)) ? 1 : 0;
    return n;
  }
  std::size_t live() const { return count(all()); }

  // Storage, for the kind's own update pass; entries stay put while a Hold lives.
  std::size_t size() const { return entries_.size(); }
  T& operator[](std::size_t i) const { return *entries_[i]; }
  bool busy() const { return depth_ > 0; }

  // While one lives, dead entries stay in storage, so pointers and indices hold; the last one
  // to go frees them.
  class Hold {
   public:
    explicit Hold(Keeper& k) : k_(k) { ++k_.depth_; }
    ~Hold() {
      if (--k_.depth_ == 0) k_.compact();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    Keeper& k_;
  };

 private:
  void compact() {
    if (depth_ > 0 || !anyDead_) return;
    std::erase_if(entries_, [](const std::shared_ptr<T>& e) { return e->dead; });
    anyDead_ = false;
  }

  const Clock& clock_;
  std::vector<std::shared_ptr<T>> entries_;
  KeptId next_ = 0;
  int depth_ = 0;
  bool anyDead_ = false;
};

}  // namespace eng
