// Particle room props (rain splashes, the sink's water, blood, the electric shock) and the two
// operations that dress a figure: footstep splashes and a blood stain.
#pragma once
#include <memory>

#include "engine/display/emitter.hpp"
#include "game/foundation/animations.hpp"

namespace vg {

class Runtime;
class ObjectFactory;
class SmartSprite;

// Registers schizziPioggia, acquaLavello, blood and scossa.
void registerParticleProps(ObjectFactory& factory, Runtime& game);

// Splashes at the feet of a figure while it moves: at most one burst every 30 frames, none while the
// figure's `schizziOff` is set. The step goes into the room's per-frame list and ends with the figure.
std::shared_ptr<eng::Emitter> schizzi(Runtime& game, const std::shared_ptr<SmartSprite>& figure,
                                      FrameList& onFrameT);
// A blood stain on a figure.
void insanguina(Runtime& game, eng::Group& figure);

}  // namespace vg
