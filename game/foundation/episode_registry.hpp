// The episode tables by episode id ("ep1" .. "ep7"): an explicit list, never a path built from
// the id. Each table is built on first use and shared read-only afterwards.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/episode_table.hpp"

namespace vg {

using EpisodeBuilder = std::function<EpisodeTable()>;

class EpisodeRegistry {
 public:
  // The table of that episode, or null for an unknown id.
  std::shared_ptr<const EpisodeTable> load(std::string_view episodeId);
  bool has(std::string_view episodeId) const;
  std::vector<std::string> ids() const;  // in registration order
  // "ep" and the number.
  static std::string episodeId(int number);

  // Registration (the built-in list is registerEpisodes in game/episodes; tests may add their own).
  void add(std::string episodeId, EpisodeBuilder build);

 private:
  struct Entry {
    std::string id;
    EpisodeBuilder build;
    std::shared_ptr<const EpisodeTable> table;
  };
  Entry* find(std::string_view id);
  const Entry* find(std::string_view id) const;
  std::vector<Entry> entries_;
};

}  // namespace vg
