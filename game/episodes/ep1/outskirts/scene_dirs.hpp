// The asset folders the outskirts rooms build their image paths from.
#pragma once
#include <string>

namespace vg::ep1 {

inline const std::string kSpiaggia = "lib/img/scenes/tarnholm/spiaggia/";
inline const std::string kCitta = "lib/img/scenes/tarnholm/citta/";
inline const std::string kItems = "lib/img/oggetti/inventario/ep1/";
inline const std::string kOggetti = "lib/img/oggetti/";

}  // namespace vg::ep1
