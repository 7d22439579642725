/*
 * Reads and writes saved values under keys that carry the current scene index, so one name used in
 * two rooms gives two entries. Writing goes through progressMap, which creates the map, and
 * reading through progressMapValue, which leaves the record unchanged.
 */
#include "game/runtime/scene_vars.hpp"

#include <climits>

#include "engine/core/json_numbers.hpp"
#include "game/foundation/game_progress.hpp"

namespace vg {

std::string sceneKey(const GameProgress& gp, std::string_view name) {
  return std::to_string(gp.currentSceneIdx()) + "#" + std::string(name);
}

Json& progressMap(GameProgress& gp, const char* map) {
  Json& m = gp.progress[map];
  // Anything stored here that is not an object is discarded for an empty map.
  if (!m.is_object()) m = Json::object();
  return m;
}

Json progressMapValue(const GameProgress& gp, const char* map, const std::string& key) {
  auto m = gp.progress.find(map);
  if (m == gp.progress.end() || !m->is_object()) return nullptr;
  auto v = m->find(key);
  return v == m->end() ? Json() : *v;
}

void setSceneVar(GameProgress& gp, std::string_view name, Json value) {
  progressMap(gp, "sceneVars")[sceneKey(gp, name)] = std::move(value);
}

Json getSceneVar(const GameProgress& gp, std::string_view name) {
  return progressMapValue(gp, "sceneVars", sceneKey(gp, name));
}

// A missing variable never matches, not even when value is null.
bool checkSceneVar(const GameProgress& gp, std::string_view name, const Json& value) {
  Json v = getSceneVar(gp, name);
  return !v.is_null() && v == value;
}

int getSceneStatus(const GameProgress& gp) {
  Json v = getSceneVar(gp, "st");
  // Truncates: a stored 2.7 reads as 2.
  return static_cast<int>(eng::wholeNumberIn(v, INT_MIN, INT_MAX, eng::Fraction::truncate).value_or(0));
}

void setSceneStatus(GameProgress& gp, int n) { setSceneVar(gp, "st", n); }

}  // namespace vg
