// The navigator: which episode is being played, its episode table, and room names to scene indices.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vg {

class Runtime;
struct EpisodeTable;

class Navigator {
 public:
  explicit Navigator(Runtime& game);

  // Makes the episode current ("ep1"); the table comes from the episode registry, built once and kept,
  // so a second setup of the same episode keeps the same table. An unknown id throws.
  void setup(const std::string& episodeId);
  // Scene index (1-based) of a room named without the episode prefix ("citta.porto", "outro");
  // nothing when no scene id matches or no episode is current.
  std::optional<int> getIdx(std::string_view name) const;

  // Unset until the first setup; never cleared.
  std::optional<std::string> currentEpisode;
  std::shared_ptr<const EpisodeTable> scenes;

 private:
  Runtime& game_;
};

}  // namespace vg
