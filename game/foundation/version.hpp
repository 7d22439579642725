// The game's version, as the build states it.
#pragma once

namespace vg {

const char* gameVersion();

}  // namespace vg
