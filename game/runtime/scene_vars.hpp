// Per-room saved state: the scene key (scene index, "#", a name) and the scene variables kept
// under it in the progress record's maps sceneVars and interactiveObjects.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/json.hpp"

namespace vg {

using eng::Json;
class GameProgress;

// "16#st": the open room's scene index, "#", the name.
std::string sceneKey(const GameProgress& gp, std::string_view name);

void setSceneVar(GameProgress& gp, std::string_view name, Json value);
// The stored value, null when none.
Json getSceneVar(const GameProgress& gp, std::string_view name);
// A value is stored under the key and equals value.
bool checkSceneVar(const GameProgress& gp, std::string_view name, const Json& value);

// The scene status (the scene variable "st"), 0 when none.
int getSceneStatus(const GameProgress& gp);
void setSceneStatus(GameProgress& gp, int n);

// A map of the progress record by scene key (made when missing).
Json& progressMap(GameProgress& gp, const char* map);
// The value under a scene key in a map of the progress record, null when none.
Json progressMapValue(const GameProgress& gp, const char* map, const std::string& key);

}  // namespace vg
