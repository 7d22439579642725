// Episode 1's music and sound effects.
#include "game/episodes/ep1/episode.hpp"

namespace vg::ep1 {

// Two tables are filled by short name: songs map to an mp3 path, effects to a row holding a path
// and a keepMeAlive flag. The loops derive each path from the name by one rule, and single lines
// afterwards overwrite the exceptions, so those lines must stay behind the loops. Effects start
// with the flag off, and a short list at the end switches it on.
AudioFiles audioFiles() {
  const std::string music = "lib/sounds/soundtrack/ep1/";
  const std::string effects = "lib/sounds/effects/ep1/";
  AudioFiles a;
  for (const char* song : {"trailer", "villaggio", "villaggio2", "bosco", "grotta", "casual", "negozioVoodoo",
                           "tribale", "locanda", "dd", "casualAllegra", "casualAllegra2"})
    a.canzoni[song] = music + song + ".mp3";
  // Replaces the path the loop above has just built, "villaggio.mp3"; placed before the loop, it
  // would be overwritten. "villaggio2" keeps the file of its own name.
  a.canzoni["villaggio"] = music + "menu_solenne.mp3";
  for (const char* song :
       {"valzerTriste", "bonghiLenti", "nave", "spettrale", "tensioneLeggera", "cori", "stealth", "ambiente",
        "cella", "pappagalli", "stanzaSegreta", "cabinaCapitano", "tensioneRE", "finale"})
    a.canzoni[song] = music + "nave/" + song + ".mp3";

  // A name may also be a song, as "locanda" and "pappagalli" are, because songs and effects live
  // in separate tables.
  static const char* const kEffects[] = {
      "tempesta",        "tuono",          "rana",        "rotturaMetallo", "piratiDeiCaraibi",
      "fotoRotte",       "gattoGrida",     "pugni",       "spade",          "granchio",
      "granchioCammina", "topi",           "topi2",       "badumts",        "portaChiusa",
      "conchiglia",      "sale",           "vola",        "tensione1",      "tensione2",
      "tensione3",       "tensione4",      "splash",      "gabbiano",       "gabbianoCacca",
      "gabbianiCarne",   "gabbiani",       "risata",      "piscia",         "pisciaMuro",
      "porta",           "sfrega",         "inchiostro",  "schizzi",        "lisca",
      "martello",        "atomica",        "fuoco",       "cane",           "pipistrelli",
      "goccia",          "carta",          "incastro",    "rotola",         "luce",
      "botta",           "corde",          "jumpscare",   "dadi",           "dadi2",
      "grasso",          "vento",          "balena",      "annodare",       "strappo",
      "taglia",          "voceFantasma",   "onde",        "onde3",          "capre",
      "capre2",          "fruscioVeloce",  "cadutaSecca", "catene",         "chiave",
      "spezza",          "pappagalli",     "ingranaggi",  "morsoScilla",    "respiroScilla",
      "cariddi",         "pistola",        "incendio",    "urloCapitano",   "urloCariddi",
      "urloScilla",      "urloSenzaVolto", "esplosione",  "bandiera",       "locanda",
      "cadutaBici",      "palude",
  };
  // "tuono" becomes "lib/sounds/effects/ep1/tuono.mp3".
  for (const char* e : kEffects) a.effetti[e] = EffectRow{effects + e + ".mp3", false};
  // Only the path changes here; the flag stays false.
  a.effetti["vento"].fileName = effects + "ventata.mp3";
  // Every name here must also be in kEffects, since this loop sets the flag and no file name.
  for (const char* e : {"tempesta", "gabbiani", "voceFantasma", "onde", "onde3", "capre", "catene", "palude"})
    a.effetti[e].keepMeAlive = true;
  return a;
}

}  // namespace vg::ep1
