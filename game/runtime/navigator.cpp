/*
 * Loads an episode's table from the registry and turns room names into 1-based scene numbers by
 * matching prefix plus name exactly.
 */
#include "game/runtime/navigator.hpp"

#include <stdexcept>

#include "game/foundation/episode_registry.hpp"
#include "game/runtime/context.hpp"

namespace vg {

Navigator::Navigator(Runtime& game) : game_(game) {}

void Navigator::setup(const std::string& episodeId) {
  auto table = game_.episodes.load(episodeId);
  // Thrown before either field is assigned, so a failed setup leaves the previous episode in
  // force.
  if (!table) throw std::runtime_error("navigator: unknown episode " + episodeId);
  currentEpisode = episodeId;
  scenes = std::move(table);
}

std::optional<int> Navigator::getIdx(std::string_view name) const {
  if (!scenes) return std::nullopt;
  std::string wanted = scenes->prefix + std::string(name);
  for (std::size_t i = 0; i < scenes->scenes.size(); ++i) {
    if (scenes->scenes[i] == wanted) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

}  // namespace vg
