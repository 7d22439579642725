// Episode 1's story names: the flags rooms read and write, the scene ids exits lead to and the
// sound effects rooms play. Saved games keep each as the text it is made from.
#pragma once
#include "game/foundation/item_keys.hpp"
#include "game/foundation/names.hpp"

namespace vg::ep1 {

// ---- story flags one room writes and another reads ----
inline constexpr Flag kCenato{"cenato"};            // 1: dinner at the inn is over
inline constexpr Flag kPosterFatto{"posterFatto"};  // 1: the wanted poster is inked
inline constexpr Flag kCaneDone{"caneDone"};        // 1: the dog took the heel bone and left
// 1, 2, 3: the outhouse story's stages (3: the flyer talk is over)
inline constexpr Flag kWcAperto{"wcAperto"};
inline constexpr Flag kWcDone{"wcDone"};              // 1: the flyer went to the outhouse sailor
inline constexpr Flag kLetteraVista{"letteraVista"};  // 1: the letter in the palace street was read
// 1: cursed at the cliff's fire, 2: the blind child was told; never cleared
inline constexpr Flag kMaledetto{"maledetto"};
// 1: the curse lifted in the shop, 2: acknowledged in the dark alley
inline constexpr Flag kMaledettoDone{"maledettoDone"};
inline constexpr Flag kNegozioVisited{"negozioVisited"};  // 1: the voodoo shop was entered
inline constexpr Flag kGiornaleVisto{"giornaleVisto"};    // 1: the newspaper was read
inline constexpr Flag kGrottaVisited{"grottaVisited"};    // 1: the cave mouth was entered
inline constexpr Flag kMappaPresa{"mappaPresa"};          // treasure maps won at cards, at most 3
// 1: the cat had the fish bone, 2: it chased the mice, 3: it lies by the back window
inline constexpr Flag kGattoFatto{"gattoFatto"};
inline constexpr Flag kTascaUbriacoDone{"tascaUbriacoDone"};  // 1: the purse was found

// ---- flags the hint table reads ----
// 1: the net knocked the yellow shell down, 2: it lies on the ground
inline constexpr Flag kConchigliaGiu{"conchigliaGiu"};
inline constexpr Flag kBottigliaGabbianoDone{"bottigliaGabbianoDone"};
// 1: the laxative drove the cliff's seagulls off
inline constexpr Flag kGabbianiScoglieraGone{"gabbianiScoglieraGone"};
inline constexpr Flag kPerlePrese{"perlePrese"};
inline constexpr Flag kGiocatoCarte{"giocatoCarte"};
inline constexpr Flag kMappaCipollePresa{"mappaCipollePresa"};
inline constexpr Flag kBottigliaProclamaPresa{"bottigliaProclamaPresa"};
inline constexpr Flag kCipollePrese{"cipollePrese"};
inline constexpr Flag kAlbertinoDone{"albertinoDone"};
inline constexpr Flag kLassativoDone{"lassativoDone"};  // 1: the laxative went on the cliff's carcass
inline constexpr Flag kMarmellataPresa{"marmellataPresa"};

// ---- the two counters of the episode's hooks ----
inline constexpr Flag kImportunatore{"importunatore"};    // scene indices of the pestered pirate woman
inline constexpr Flag kOdioMinigiochi{"odioMinigiochi"};  // seconds spent at the card game

// ---- flags one room keeps for itself ----
// the alley street: a cursed visit began, so the dark alley is entered directly
inline constexpr Flag kVicoloVisited{"vicoloVisited"};
inline constexpr Flag kScenaHot{"scenaHot"};  // the old woman's street: the right edge's scene played
// the street under the big window: the escort sailor's first-pass scene started
inline constexpr Flag kMarinaioEscortVisited{"marinaioEscortVisited"};
inline constexpr Flag kZefaNudo{"zefaNudo"};          // the river street: the narrator's bath played
inline constexpr Flag kFantasmaLuna{"fantasmaLuna"};  // the river street: the ghosts flew past the moon
// under the bridge: the long talk with the blind child was held
inline constexpr Flag kParlatoConCieco{"parlatoConCieco"};
// under the bridge: the child heard the curse was lifted
inline constexpr Flag kMaledettoDoneTalked{"maledettoDoneTalked"};
inline constexpr Flag kPaguroDone{"paguroDone"};      // the lighthouse shore: the crab wears the yellow shell
inline constexpr Flag kMarinaioFaro{"marinaioFaro"};  // the lighthouse shore: the ghost sailor showed
// the cliff: the seagulls' leaving was told
inline constexpr Flag kGabbianiScoglieraGoneNoted{"gabbianiScoglieraGoneNoted"};
inline constexpr Flag kGabbianiVisited{"gabbianiVisited"};    // the cliff: the seagulls were seen
inline constexpr Flag kScoglieraWatched{"scoglieraWatched"};  // the cliff: its opening was watched
// the beach: the seagull's eyes were watched
inline constexpr Flag kGabbianoOcchiWatched{"gabbianoOcchiWatched"};
inline constexpr Flag kMostriBosco{"mostriBosco"};        // the woods: the monsters showed
inline constexpr Flag kFantasmiPalude{"fantasmiPalude"};  // the swamp: the ghosts showed
// the message bottle: its lines were said
inline constexpr Flag kBottigliaProclamaFrasi{"bottigliaProclamaFrasi"};
inline constexpr Flag kMappaUsed{"mappaUsed"};  // the town map was used
inline constexpr Flag kDamaZefa{"damaZefa"};    // the musicians' room: the lady was talked to
// the inn's main room: the talk menu at the sailor's table was reached
inline constexpr Flag kMarinaioPipiVisited{"marinaioPipiVisited"};
inline constexpr Flag kSpecchioPreso{
    "specchioPreso"};  // the mirror room: Redoz has the mirror (read by nothing)

// ---- scene ids (after the episode prefix) ----
inline constexpr SceneId kSceneIntro{"intro"};
inline constexpr SceneId kSceneOutro{"outro"};
inline constexpr SceneId kSceneRelittoDentro{"citta.relittoDentro"};
inline constexpr SceneId kScenePalude{"citta.palude"};
inline constexpr SceneId kScenePalude2{"citta.palude2"};
inline constexpr SceneId kScenePalude3{"citta.palude3"};
inline constexpr SceneId kSceneGrotta{"citta.grotta"};
inline constexpr SceneId kSceneGrottaDentro{"citta.grottaDentro"};
inline constexpr SceneId kSceneForziere{"citta.forziere"};
inline constexpr SceneId kSceneFontana{"citta.fontana"};
inline constexpr SceneId kSceneRelitto{"citta.relitto"};
inline constexpr SceneId kSceneBosco{"citta.bosco"};
inline constexpr SceneId kSceneScogliera{"citta.scogliera"};
inline constexpr SceneId kSceneSpiaggia{"citta.spiaggia"};
inline constexpr SceneId kSceneSpiaggia2{"citta.spiaggia2"};
inline constexpr SceneId kSceneFaro{"citta.faro"};
inline constexpr SceneId kScenePorto{"citta.porto"};
inline constexpr SceneId kSceneViaWanted{"citta.viaWanted"};
inline constexpr SceneId kSceneWanted{"citta.wanted"};
inline constexpr SceneId kSceneViaPalazzi{"citta.viaPalazzi"};
inline constexpr SceneId kScenePonteSotto{"citta.ponteSotto"};
inline constexpr SceneId kScenePiazza{"citta.piazza"};
inline constexpr SceneId kSceneLocandaFuori{"citta.locandaFuori"};
inline constexpr SceneId kSceneLocandaRetroFinestra{"citta.locandaRetroFinestra"};
inline constexpr SceneId kSceneLocandaRetro{"citta.locandaRetro"};
inline constexpr SceneId kSceneViaVicolo{"citta.viaVicolo"};
inline constexpr SceneId kSceneViaCase{"citta.viaCase"};
inline constexpr SceneId kSceneViaVecchia{"citta.viaVecchia"};
inline constexpr SceneId kSceneViaFinestrone{"citta.viaFinestrone"};
inline constexpr SceneId kSceneViaStalle{"citta.viaStalle"};
inline constexpr SceneId kSceneViaFiume{"citta.viaFiume"};
inline constexpr SceneId kSceneVicolo{"citta.vicolo"};
inline constexpr SceneId kSceneNegozio{"citta.negozio"};
inline constexpr SceneId kSceneUbriacoTasca{"citta.ubriacoTasca"};
inline constexpr SceneId kSceneLocanda{"citta.locanda"};
inline constexpr SceneId kSceneLocandaMusicisti{"citta.locandaMusicisti"};
inline constexpr SceneId kSceneGiocoCarte{"citta.giocoCarte"};
inline constexpr SceneId kSceneLocandaDopo{"citta.locandaDopo"};
inline constexpr SceneId kSceneLocandaAngolo{"citta.locandaAngolo"};
inline constexpr SceneId kSceneSpecchio{"citta.specchio"};
inline constexpr SceneId kSceneDopoSpecchio{"citta.dopoSpecchio"};
inline constexpr SceneId kSceneLabFantasma{"citta.labFantasma"};
inline constexpr SceneId kSceneLabFantasma2{"citta.labFantasma2"};
inline constexpr SceneId kSceneLabFantasma3{"citta.labFantasma3"};
inline constexpr SceneId kSceneLabFantasmaOps{"citta.labFantasmaOps"};
inline constexpr SceneId kSceneMolo1{"citta.molo1"};
inline constexpr SceneId kSceneMolo2{"citta.molo2"};
inline constexpr SceneId kSceneFineMondo{"citta.fineMondo"};
inline constexpr SceneId kSceneMappaCitta{"citta.mappaCitta"};

// ---- sound effects ----
inline constexpr SoundId kSndOnde{"onde"};
inline constexpr SoundId kSndGabbiani{"gabbiani"};
inline constexpr SoundId kSndGranchio{"granchio"};
inline constexpr SoundId kSndGranchioCammina{"granchioCammina"};
inline constexpr SoundId kSndConchiglia{"conchiglia"};
inline constexpr SoundId kSndTensione1{"tensione1"};
inline constexpr SoundId kSndRisata{"risata"};
inline constexpr SoundId kSndTensione3{"tensione3"};
inline constexpr SoundId kSndVento{"vento"};
inline constexpr SoundId kSndPorta{"porta"};
inline constexpr SoundId kSndBotta{"botta"};
inline constexpr SoundId kSndFotoRotte{"fotoRotte"};
inline constexpr SoundId kSndVoceFantasma{"voceFantasma"};
inline constexpr SoundId kSndGabbiano{"gabbiano"};
inline constexpr SoundId kSndGabbianoCacca{"gabbianoCacca"};
inline constexpr SoundId kSndVola{"vola"};
inline constexpr SoundId kSndBadumts{"badumts"};
inline constexpr SoundId kSndAtomica{"atomica"};
inline constexpr SoundId kSndCapre{"capre"};
inline constexpr SoundId kSndCapre2{"capre2"};
inline constexpr SoundId kSndSplash{"splash"};
inline constexpr SoundId kSndSchizzi{"schizzi"};
inline constexpr SoundId kSndPassi{"passi"};  // footsteps
inline constexpr SoundId kSndPassi2{"passi2"};
inline constexpr SoundId kSndPassiNPC{"passiNPC"};
inline constexpr SoundId kSndIncastro{"incastro"};  // the cave's totem slices
inline constexpr SoundId kSndRotola{"rotola"};
inline constexpr SoundId kSndLuce{"luce"};
inline constexpr SoundId kSndPipistrelli{"pipistrelli"};
inline constexpr SoundId kSndRana{"rana"};                // the swamp's frog
inline constexpr SoundId kSndCadutaBici{"cadutaBici"};    // the video game's crash
inline constexpr SoundId kSndSpezza{"spezza"};            // the cliff's bone pile
inline constexpr SoundId kSndFuocoVoodoo{"fuocoVoodoo"};  // the cliff's curse, the shop's fire
inline constexpr SoundId kSndSfrega{"sfrega"};            // the wanted poster rubbed
inline constexpr SoundId kSndInchiostro{"inchiostro"};    // an ink stroke on the poster
inline constexpr SoundId kSndPagina{"pagina"};            // paper picked up
inline constexpr SoundId kSndPugni{"pugni"};              // the duellists' fists, looped
inline constexpr SoundId kSndSpade{"spade"};              // the duellists' swords, looped
inline constexpr SoundId kSndCane{"cane"};                // the dog's bark
inline constexpr SoundId kSndSale{"sale"};                // salt thrown, looped
inline constexpr SoundId kSndCarta{"carta"};              // a card dealt or turned
inline constexpr SoundId kSndIncendio{"incendio"};        // the sailor's table on fire, looped
inline constexpr SoundId kSndPiscia{"piscia"};            // the stream into the bottle
inline constexpr SoundId kSndPisciaMuro{"pisciaMuro"};    // the stream down the inn's wall
inline constexpr SoundId kSndGatto{"gatto"};
inline constexpr SoundId kSndGattoGrida{"gattoGrida"};  // the cat's screech
inline constexpr SoundId kSndTopi{"topi"};              // the mice in the back yard, looped
inline constexpr SoundId kSndTopi2{"topi2"};
inline constexpr SoundId kSndLisca{"lisca"};  // the fish bone's fall

}  // namespace vg::ep1
