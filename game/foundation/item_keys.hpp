// Inventory item keys the code names (the item table's keys; saved data keeps them as text).
#pragma once
#include "game/foundation/names.hpp"

namespace vg {

// The three tools every episode's inventory starts with.
inline constexpr ItemKey kItemSos{"sos"};              // opens the hints
inline constexpr ItemKey kItemObiettivi{"obiettivi"};  // shows the goals
inline constexpr ItemKey kItemYt{"yt"};                // opens the walkthrough

// Items that go from one room to another (given in one, used in another).
inline constexpr ItemKey kItemSeppia{"seppia"};                      // cuttlefish: the wanted poster
inline constexpr ItemKey kItemConchiglia{"conchiglia"};              // the crab's old shell
inline constexpr ItemKey kItemConchigliaGialla{"conchigliaGialla"};  // the crab takes it
inline constexpr ItemKey kItemConchigliaVerde{"conchigliaVerde"};
inline constexpr ItemKey kItemBottigliaVuota{"bottigliaVuota"};
inline constexpr ItemKey kItemBottigliaPipi{"bottigliaPipi"};
inline constexpr ItemKey kItemBottigliaVino{"bottigliaVino"};
inline constexpr ItemKey kItemSacchettoMonete{"sacchettoMonete"};
inline constexpr ItemKey kItemLisca{"lisca"};
inline constexpr ItemKey kItemFormaggio{"formaggio"};
inline constexpr ItemKey kItemLassativo{"lassativo"};  // drives the cliff's seagulls off
inline constexpr ItemKey kItemMarmellata{"marmellata"};
inline constexpr ItemKey kItemAnnaffiatoio{"annaffiatoio"};
inline constexpr ItemKey kItemVolantino{"volantino"};
inline constexpr ItemKey kItemVolantinoBide{"volantinoBide"};  // the square's flyer
inline constexpr ItemKey kItemRetino{"retino"};                // the net, cast by its script
inline constexpr ItemKey kItemPapera{"papera"};
inline constexpr ItemKey kItemCipolle{"cipolle"};
inline constexpr ItemKey kItemOssoCalcagno{"osso_calcagno"};  // the one bone the dog takes
inline constexpr ItemKey kItemPalline{"palline"};
inline constexpr ItemKey kItemMalocchio{"malocchio"};  // the evil eye
inline constexpr ItemKey kItemVideogames{"videogames"};
inline constexpr ItemKey kItemGomitolo{"gomitolo"};
inline constexpr ItemKey kItemMappaTesoro{"mappaTesoro"};
inline constexpr ItemKey kItemMappaFonte{"mappaFonte"};
inline constexpr ItemKey kItemMappaCipolle{"mappaCipolle"};
inline constexpr ItemKey kItemAnelloCipolla{"anelloCipolla"};
inline constexpr ItemKey kItemBottigliaProclama{"bottigliaProclama"};
// The pirate parts the wreck's skull hands out, and the square's sword.
inline constexpr ItemKey kItemBenda{"benda"};
inline constexpr ItemKey kItemOcchio{"occhio"};
inline constexpr ItemKey kItemCappello{"cappello"};
inline constexpr ItemKey kItemGamba{"gamba"};
inline constexpr ItemKey kItemCannocchiale{"cannocchiale"};
inline constexpr ItemKey kItemSpada{"spada"};
inline constexpr ItemKey kItemPiattino{"piattino"};            // the square's small plate

}  // namespace vg
