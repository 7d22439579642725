// Episode 1's inventory items. Exactly the self-use rows have no analysis line.
#include "game/episodes/ep1/episode.hpp"

namespace vg::ep1 {

namespace ep1_items_detail {

// A constant table of the episode's inventory items is turned into InventoryItems, keyed by item
// key. Rows mark an absent value with 0 or an empty string, and inventoryItems resolves those
// marks: an empty file name becomes one derived from the key, and a zero text id leaves its field
// unset. Adding an item therefore means adding one row.
struct ItemRow {
  // Must be unique, since rows are assigned by key and a later duplicate would replace the earlier
  // one.
  const char* key;
  const char* file;  // "" when the icon is named after the key
  // Copied without a zero test, unlike the two ids below. Rows may share a text: "carta1" to
  // "carta5" all use 7050.
  int descr;
  int wrong;    // 0: none
  // May repeat within a row or between rows: "spada" has 103440 here and as its wrong text, and
  // the six bones share 103457.
  int analisi;  // 0: none
  bool selfUse;
};

// Other code looks up some keys as plain strings, so a rename has to be made there too:
// "malocchio" in the curse hook, the three "mappa" keys in the map viewer, and
// "bottigliaProclama", "proclama" and "anelloCipolla" in the message bottle.
constexpr ItemRow kItems[] = {
    {"conchiglia", "", 7001, 0, 103443, false},
    {"seppia", "seppiaBig.png", 7002, 10082, 103446, false},
    {"piattino", "", 7003, 0, 103447, false},
    {"lisca", "", 7004, 0, 103448, false},
    {"bottigliaVuota", "bottigliaVuotaBig.png", 7005, 0, 103449, false},
    {"bottigliaPipi", "", 7020, 0, 103450, false},
    {"bottigliaVino", "", 7006, 0, 103451, false},
    {"sacchettoMonete", "soldi.png", 7007, 10361, 103452, false},
    {"palline", "", 7008, 0, 103453, false},
    {"lassativo", "lassativoBig.png", 7009, 0, 103454, false},
    {"marmellata", "marmellataBig.png", 7021, 0, 103455, false},
    {"volantino", "", 7022, 0, 103456, false},
    {"osso_scapola", "", 10241, 0, 103457, false},
    {"osso_radio", "", 10242, 0, 103457, false},
    {"osso_femore", "", 10243, 0, 103457, false},
    {"osso_calcagno", "", 10244, 0, 103457, false},
    {"osso_clavicola", "", 10245, 0, 103457, false},
    {"osso_rotula", "", 10246, 0, 103457, false},
    {"bottigliaProclama", "", 7028, 102426, 0, true},
    {"proclama", "", 7029, 0, 0, true},
    {"retino", "", 7030, 102427, 103458, false},
    {"cipolle", "", 7031, 102544, 103459, false},
    {"videogames", "", 7032, 0, 0, true},
    {"mappaCipolle", "", 7033, 0, 0, true},
    {"mappaTesoro", "", 7034, 0, 0, true},
    {"mappaFonte", "", 7035, 0, 0, true},
    {"malocchio", "", 7036, 102390, 103460, false},
    {"volantinoBide", "", 7023, 0, 103461, false},
    {"gomitolo", "", 7024, 0, 103462, false},
    {"formaggio", "", 7025, 0, 103463, false},
    {"papera", "", 7026, 0, 103464, false},
    {"annaffiatoio", "", 7027, 10401, 103465, false},
    {"spada", "", 7041, 103440, 103440, false},
    {"benda", "", 7042, 103419, 103418, false},
    {"cappello", "", 7043, 103424, 103423, false},
    {"gamba", "", 7044, 103428, 103427, false},
    {"cannocchiale", "", 7045, 103433, 103432, false},
    {"penna", "", 7046, 0, 103442, false},
    {"conchigliaGialla", "", 7047, 0, 103444, false},
    {"conchigliaVerde", "", 7048, 0, 103445, false},
    {"occhio", "", 7049, 103421, 103421, false},
    {"grasso", "", 7037, 10679, 103466, false},
    {"anello", "", 7038, 0, 103467, false},
    {"anelloFinto", "", 7039, 0, 103468, false},
    {"ciondolo", "", 7040, 0, 103469, false},
    {"barile", "", 7010, 0, 0, true},
    {"corda", "", 7011, 0, 103470, false},
    {"vela", "", 7012, 0, 0, true},
    {"braccio", "", 7013, 0, 103471, false},
    {"coltello", "", 7014, 0, 103472, false},
    {"attrezzi", "attrezziBig.png", 7015, 0, 103473, false},
    {"candela", "", 7016, 0, 103474, false},
    {"acciarino", "", 7017, 0, 103475, false},
    {"bussola", "", 7018, 0, 103477, false},
    {"chiave", "chiaveNave.png", 7019, 0, 103476, false},
    {"carteNautiche", "carte.png", 7051, 0, 103479, false},
    {"anelloCipolla", "", 7052, 0, 103480, false},
    {"pistola", "", 7053, 0, 103481, false},
    {"carta1", "memory/1.png", 7050, 0, 103478, false},
    {"carta2", "memory/2.png", 7050, 0, 103478, false},
    {"carta3", "memory/3.png", 7050, 0, 103478, false},
    {"carta4", "memory/4.png", 7050, 0, 103478, false},
    {"carta5", "memory/5.png", 7050, 0, 103478, false},
};

}  // namespace ep1_items_detail

InventoryItems inventoryItems() {
  const std::string dir = "lib/img/oggetti/inventario/ep1/";
  InventoryItems items;
  for (const auto& r : ep1_items_detail::kItems) {
    InventoryItemDef d;
    // A given file name carries its own extension and may include a subfolder. "lisca" gives
    // "lisca.png", "seppia" gives "seppiaBig.png" and "carta1" gives "memory/1.png", all below the
    // same folder.
    d.fileName = dir + (r.file[0] ? std::string(r.file) : std::string(r.key) + ".png");
    d.descr = r.descr;
    // Assigned only when there is an id, so readers see an unset field and not text number 0. The
    // next line does the same.
    if (r.wrong) d.wrongItemDescr = r.wrong;
    if (r.analisi) d.analisi = r.analisi;
    // The row's self-use flag leaves this table under the name isCurativo.
    d.isCurativo = r.selfUse;
    items[r.key] = d;
  }
  return items;
}

}  // namespace vg::ep1
