// Ambient room props: the perspective floor, light rays, fog, gnats, fireflies, stars, the tree,
// the big lantern's glow, rising hearts and the burning patch.
#pragma once

namespace vg {

class Runtime;
class ObjectFactory;

// Registers pavimento, raggiLuce, nebbia, moschini, lucciole, stelle, albero, lanternona,
// cuoricini and burn.
void registerAmbientProps(ObjectFactory& factory, Runtime& game);

}  // namespace vg
