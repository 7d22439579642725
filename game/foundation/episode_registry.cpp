/*
 * Finds scenes and episode tables by linear search in insertion order. Scene lookups use 1-based
 * indexes, with 0 or nothing for a miss. The registry's load runs an entry's builder once, keeps
 * the table in that entry and hands out the same shared pointer until add replaces the builder.
 */
#include "game/foundation/episode_registry.hpp"

namespace vg {

std::optional<std::string> EpisodeTable::sceneIdAt(int idx) const {
  if (!isValidIdx(idx)) return std::nullopt;
  return scenes[static_cast<std::size_t>(idx - 1)];
}

int EpisodeTable::indexOfScene(std::string_view sceneId) const {
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == sceneId) return static_cast<int>(i) + 1;
  return 0;
}

int EpisodeTable::indexOfName(std::string_view name) const {
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    std::string_view s = scenes[i];
    // The length test comes first, so neither substr can start past the end. Prefix "1_tarnholm."
    // (11) and "intro" (5) match only a 16-character id.
    if (s.size() == prefix.size() + name.size() && s.substr(0, prefix.size()) == prefix &&
        s.substr(prefix.size()) == name)
      return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string EpisodeRegistry::episodeId(int number) { return "ep" + std::to_string(number); }

void EpisodeRegistry::add(std::string id, EpisodeBuilder build) {
  if (Entry* e = find(id)) {
    // Re-registering keeps the entry's place but drops its built table, so the next load uses the
    // new builder; pointers already handed out stay valid.
    e->build = std::move(build);
    e->table.reset();
    return;
  }
  entries_.push_back(Entry{std::move(id), std::move(build), nullptr});
}

EpisodeRegistry::Entry* EpisodeRegistry::find(std::string_view id) {
  for (auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

const EpisodeRegistry::Entry* EpisodeRegistry::find(std::string_view id) const {
  for (const auto& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

bool EpisodeRegistry::has(std::string_view id) const { return find(id) != nullptr; }

std::vector<std::string> EpisodeRegistry::ids() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.id);
  return out;
}

std::shared_ptr<const EpisodeTable> EpisodeRegistry::load(std::string_view id) {
  Entry* e = find(id);
  if (!e) return nullptr;
  if (!e->table) {
    auto t = std::make_shared<EpisodeTable>(e->build());
    if (t->id.empty()) t->id = e->id;
    e->table = std::move(t);
  }
  return e->table;
}

}  // namespace vg
