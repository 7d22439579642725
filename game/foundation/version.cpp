/*
 * Returns VG_VERSION as the build defines it, or "0" without one.
 */
#include "game/foundation/version.hpp"

#ifndef VG_VERSION
#define VG_VERSION "0"
#endif

namespace vg {

const char* gameVersion() { return VG_VERSION; }

}  // namespace vg
