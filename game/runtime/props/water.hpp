// Water room props: the animated sea surface, bobbing waves, falling drops and rising bubbles.
#pragma once

namespace vg {

class Runtime;
class ObjectFactory;

// Registers sea, onde, waterDrops and bolle.
void registerWaterProps(ObjectFactory& factory, Runtime& game);

}  // namespace vg
