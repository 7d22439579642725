// Inventory item keys the code names (the item table's keys; saved data keeps them as text).
#pragma once

namespace vg {

inline constexpr const char* kItemSos = "sos";              // opens the hints
inline constexpr const char* kItemObiettivi = "obiettivi";  // shows the goals
inline constexpr const char* kItemYt = "yt";                // opens the walkthrough

}  // namespace vg
