// `stanzaZefa`: the narrator's study on a rainy night, the base room of the title sequence, the
// main menu, the recap and the episode's intro and outro. Its users call fillStanzaZefa first,
// add their rows to objs2 (layers 5 to 11) and call baseModuleInit first in afterSceneLoad.
#pragma once
#include "engine/display/display.hpp"
#include "game/foundation/names.hpp"
#include "game/runtime/room_decl.hpp"

namespace vg {

class Room;

inline constexpr const char* kStanzaModule = "lib.src.scenes.stanzaZefa.stanza";

// Sound effects of the study and its users.
inline constexpr SoundId kSndPioggia{"pioggia"};
inline constexpr SoundId kSndFiammiferi{"fiammiferi"};
inline constexpr SoundId kSndFuocoVoodoo{"fuocoVoodoo"};
inline constexpr SoundId kSndGatto{"gatto"};
inline constexpr SoundId kSndLancia{"lancia"};
inline constexpr SoundId kSndPugno{"pugno"};

// The study: camera settings, its rows on layers 1 to 4, and itself in unloadModules.
void fillStanzaZefa(RoomDecl& d, Room& room);
// No wobble, the on-screen buttons hidden, the rain loop, the trophies of completed episodes
// shown, the candles out.
void baseModuleInit(Room& room);
// The narrator's entrance: the camera on zefaSpot, zoom back, fade in, and at 1000 ms the candles
// are lit. A user that calls it adds zefaSpotRow to its objs2.
void zefaIn(Room& room);
// The point the camera frames on the narrator (layer 6).
ObjDef zefaSpotRow(const eng::ScreenMetrics& m);
// For users in the game scene (intro, recap, outro): the desk sprite speaks as `Zefa`, and the
// rain loop, which plays on across scenes, is stopped at teardown. Call after fillStanzaZefa.
void stanzaInGameScene(RoomDecl& d, Room& room);

}  // namespace vg
