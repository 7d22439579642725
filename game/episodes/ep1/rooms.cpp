// Episode 1's room list. A scene's index is its identity in saved games: never reorder it.
#include "game/episodes/ep1/episode.hpp"

namespace vg::ep1 {

// Positions are counted from 0: the intro is 0, the 45 town rooms are 1 to 45, the 57 ship rooms
// 46 to 102, the outro 103 and two more town scenes 104 and 105. A new scene can only go at the
// end; anywhere else it would shift the index of each scene behind it, and an old save would then
// point at the wrong room.
std::vector<std::string> scenes() {
  // The loop below puts the episode prefix and `citta.` before these names. The result has to
  // match the scene ids in story.hpp letter for letter, as in `citta.palude` for kScenePalude.
  static const char* const kTown[] = {
      "relittoDentro",  "palude",
      "palude2",        "palude3",
      "grotta",         "grottaDentro",
      "forziere",       "fontana",
      "relitto",        "bosco",
      "scogliera",      "spiaggia",
      "spiaggia2",      "faro",
      "porto",          "viaWanted",
      "wanted",         "viaPalazzi",
      "ponteSotto",     "piazza",
      "locandaFuori",   "locandaRetroFinestra",
      "locandaRetro",   "viaVicolo",
      "viaCase",        "viaVecchia",
      "viaFinestrone",  "viaStalle",
      "viaFiume",       "vicolo",
      "negozio",        "ubriacoTasca",
      "locanda",        "locandaMusicisti",
      "giocoCarte",     "locandaDopo",
      "locandaAngolo",  "specchio",
      "dopoSpecchio",   "labFantasma",
      "labFantasma2",   "labFantasma3",
      "labFantasmaOps", "molo1",
      "molo2",
  };
  // The ship act: listed for the saved-game order, no room module in this build.
  static const char* const kShip[] = {
      "nave1",
      "amaca",
      "dormitorioFantasma",
      "dormitorio",
      "dormitorio2",
      "dormitorio3",
      "dormitorio4",
      "dormitorio5",
      "arco",
      "braccioDiFerro",
      "dadi",
      "nave3",
      "vela",
      "corde",
      "poppaGrande",
      "marinaioTasca",
      "memory",
      "sopraCucinaDialogo",
      "merciFuori",
      "merciAlto",
      "merciVuoto",
      "arco2",
      "cella",
      "nave2",
      "cucina",
      "sopraCucina",
      "ponteMartello",
      "poppa",
      "ponte1",
      "ponteVela",
      "ponteCorde",
      "ponteTommaso",
      "fuoriCapitano",
      "balena",
      "ponteFinestra",
      "ponteFinestra2",
      "sottocoperta",
      "stanzaNavigatori",
      "naveTempesta",
      "pappagalli",
      "stanzaSegreta",
      "cabinaCapitano",
      "capitano",
      "scillaPrima",
      "merci",
      "merciOcchio",
      "scilla",
      "cariddi",
      "naveScilla",
      "salvaTutti",
      "redozMuore",
      "finale",
      "finaleNaveLato",
      "finaleBandiera",
      "finaleNave",
      "finaleBrutto",
      "finaleBello",
  };
  const std::string p = kPrefix;
  std::vector<std::string> s;
  // 1 + 45 + 57 + 1 + 2 = 106. This is only a size hint that spares reallocations; a wrong number
  // would not change the list.
  s.reserve(106);
  s.push_back(p + "intro");
  for (const char* n : kTown) s.push_back(p + "citta." + n);
  for (const char* n : kShip) s.push_back(p + "nave." + n);
  s.push_back(p + "outro");
  // These two are town scenes by prefix but stand after the outro. Moved into kTown, they would
  // push the ship rooms and the outro two places on.
  s.push_back(p + "citta.fineMondo");
  s.push_back(p + "citta.mappaCitta");
  return s;
}

}  // namespace vg::ep1
