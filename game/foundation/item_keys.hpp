// Inventory item keys the code names (the item table's keys; saved data keeps them as text).
#pragma once

namespace vg {

inline constexpr const char* kItemSos = "sos";                            // opens the hints
inline constexpr const char* kItemObiettivi = "obiettivi";                // shows the goals
inline constexpr const char* kItemYt = "yt";                              // opens the walkthrough
inline constexpr const char* kItemRetino = "retino";                      // the net, cast by its script
inline constexpr const char* kItemConchigliaGialla = "conchigliaGialla";  // the crab takes it
inline constexpr const char* kItemConchiglia = "conchiglia";              // thrown at the seagull
inline constexpr const char* kItemConchigliaVerde = "conchigliaVerde";
inline constexpr const char* kItemLassativo = "lassativo";  // drives the cliff's seagulls off

}  // namespace vg
