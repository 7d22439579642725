/*
 * The parts of episode 1 are gathered into one EpisodeTable: builder functions of the ep1
 * namespace each return a part, and fillHooks writes its function fields straight into the table.
 * The caller gets the finished table by value.
 */
#include "game/episodes/ep1/episode.hpp"

#include "game/episodes/episodes.hpp"
#include "game/foundation/episode_registry.hpp"

namespace vg {

namespace ep1 {

std::vector<LangEntry> allLangs() {
  // Order of the language grid.
  return {
      {"EN", "English", true, {}},      {"IT", "Italiano", true, {}}, {"ES", "Español", true, {}},
      {"FR", "Français", true, {}},     {"DE", "Deutsch", true, {}},  {"PT", "Português", true, {}},
      {"PL", "Polski", true, {}},       {"CZ", "Čeština", true, {}},  {"HU", "Magyar", true, {}},
      {"RU", "Русский", true, {}},      {"TR", "Türkçe", true, {}},   {"AR", "العربية", true, {}},
      {"ZH", "中文（简体）", true, {}}, {"ID", "B. Indo", true, {}},
  };
}

}  // namespace ep1

EpisodeTable makeEpisode1() {
  EpisodeTable t;
  t.id = "ep1";
  t.scenes = ep1::scenes();
  t.prefix = ep1::kPrefix;
  t.videoBase = ep1::videoBase();
  // The hint links start with the video address, so videoBase must be filled before this line.
  t.aiutini = ep1::aiutini(t.videoBase);
  t.audioFiles = ep1::audioFiles();
  t.inventoryItems = ep1::inventoryItems();
  t.defaultAnswer = 8000;
  t.allLangs = ep1::allLangs();
  t.hasAudio = t.hasItems = t.hasLangs = true;
  ep1::fillHooks(t);
  return t;
}

}  // namespace vg
