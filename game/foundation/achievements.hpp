// `achievements`: the unlocked list and its file, the toast at the bottom of the room, and the report
// to a PC store's achievement service (a layer of our own: no store is linked into this build).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/display/display_object.hpp"

namespace vg {

class Foundation;

inline constexpr const char* kAchievementsFile = "achievements.txt";

// The store's achievement service. The default one is absent, so reporting does nothing.
class AchievementStore {
 public:
  virtual ~AchievementStore() = default;
  // Loads the service; false when it is not there.
  virtual bool load() { return false; }
  // Marks the achievement unlocked under its id written as text.
  virtual void setAchievement(const std::string&) {}
};

class Achievements {
 public:
  explicit Achievements(Foundation& game);

  // The achievement ids of an episode, in list order (episode 1: 401 to 425; others none).
  static std::vector<int> episodeList(int episode);

  // Builds `all`, loads the unlocked list, links the store (desktop) and reports every unlocked id.
  void init();
  // Nothing when already unlocked; otherwise records and saves it, shows the toast and reports it.
  void unlock(int id);
  // Every achievement of the included episodes is unlocked.
  bool isCompleted() const;
  // How many ids of `all` are unlocked (ids of other builds in the file do not count).
  std::size_t unlockedCount() const;
  // Reports the id to the store when the link is enabled.
  void sincronizza(int id);

  std::vector<int> all;
  std::vector<int> unlockedList;  // in unlocking order
  // The toast still rising, if any; it dies with the room it was put in.
  std::weak_ptr<eng::Group> lastUnlocked;

  // Where the toast goes; when not set, the open room's root group (`roomFrame`, kept by the scene
  // helper). Without a room there is no toast.
  std::function<eng::Group*()> toastParent;
  std::weak_ptr<eng::Group> roomFrame;
  std::unique_ptr<AchievementStore> store = std::make_unique<AchievementStore>();
  bool storeEnabled() const { return storeEnabled_; }

 private:
  void showToast(int id);
  Foundation& game_;
  std::unordered_set<int> unlocked_;  // the ids of unlockedList, for lookups
  bool storeEnabled_ = false;
  bool wrap_ = true;
};

}  // namespace vg
