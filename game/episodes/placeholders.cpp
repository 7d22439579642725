// Episodes 2 to 7 are laid out but not made: one scene id each and nothing else.
#include <array>

#include "game/episodes/episodes.hpp"
#include "game/foundation/episode_registry.hpp"

namespace vg {

EpisodeTable makePlaceholderEpisode(int number) {
  // The seventh's scene id begins with "6_", as the episode list has it.
  static constexpr std::array<const char*, 6> kIntros = {"2_quillon.intro", "3_tessmora.intro",
                                                         "4_ostrel.intro",  "5_panthis.intro",
                                                         "6_korvel.intro",  "6_lumbrae.intro"};
  EpisodeTable t;
  t.id = EpisodeRegistry::episodeId(number);
  if (number >= 2 && number <= 7) t.scenes = {kIntros[static_cast<std::size_t>(number - 2)]};
  return t;
}

}  // namespace vg
