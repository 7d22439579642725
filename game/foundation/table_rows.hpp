// Row formats shared by the static game tables and the episode tables: audio rows, inventory
// item definitions, language entries. Maps keep the order their table lists them in.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"

namespace vg {

template <class V>
using OrderedMap = nlohmann::ordered_map<std::string, V>;

struct EffectRow {
  std::string fileName;      // path under the resource folder
  bool keepMeAlive = false;  // not freed when the room changes
};

// The music and sound-effect tables, by name; a song and an effect may share a name.
struct AudioFiles {
  OrderedMap<std::string> canzoni;  // song name -> file path
  OrderedMap<EffectRow> effetti;    // effect name -> row
};

struct InventoryItemDef {
  std::string fileName;               // icon path
  int descr = 0;                      // name line (text id)
  std::optional<int> wrongItemDescr;  // the item's own wrong-use line
  std::optional<int> analisi;         // the item's own remark
  bool isCurativo = false;            // self-use item: runs its script
  std::string animation;              // optional icon animation ("" for none)
  std::optional<double> speed, size, intensity;
};
using InventoryItems = OrderedMap<InventoryItemDef>;

struct LangEntry {
  std::string code;   // suffix of the language file, kept in settings.lang
  std::string label;  // the language's own name, shown as it stands
  bool completed = true;
  std::optional<std::string> credits;  // translator credit
};

// Merges rows key by key: a row of `from` replaces a row of the same key in `into`, new keys
// are appended in `from`'s order.
template <class V>
void mergeRows(OrderedMap<V>& into, const OrderedMap<V>& from) {
  for (const auto& [k, v] : from) into[k] = v;
}

}  // namespace vg
