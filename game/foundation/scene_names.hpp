// The names the two scenes are registered under.
#pragma once

namespace vg {

inline constexpr const char* kMenuSceneName = "lib.src.architetturaBase.menu";
inline constexpr const char* kGameSceneName = "lib.src.architetturaBase.baseScene";

}  // namespace vg
