// Episode 1's table, built from its parts: the room list, the audio and item tables, the
// language list, the hint table and the hooks.
#pragma once
#include <string>
#include <vector>

#include "game/foundation/episode_table.hpp"

namespace vg::ep1 {

inline constexpr const char* kPrefix = "1_tarnholm.";

std::vector<std::string> scenes();  // 106 scene ids, with the prefix
AudioFiles audioFiles();
InventoryItems inventoryItems();
std::vector<LangEntry> allLangs();
std::vector<HintTopic> aiutini(const std::string& videoBase);
// The walkthrough video address (a setting).
std::string videoBase();
// Sets the hook fields: the per-room hook, the two counters and the self-use item scripts.
void fillHooks(EpisodeTable& table);

}  // namespace vg::ep1
