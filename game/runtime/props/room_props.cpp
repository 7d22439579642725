/*
 * Fills the factory with the room props by handing it to six family registrations in turn; a
 * family without a call here cannot be built from a row by name.
 */
#include "game/runtime/props/room_props.hpp"

#include "game/runtime/props/ambient.hpp"
#include "game/runtime/props/figures.hpp"
#include "game/runtime/props/particles.hpp"
#include "game/runtime/props/story_props.hpp"
#include "game/runtime/props/water.hpp"
#include "game/runtime/props/weather.hpp"

namespace vg {

void registerRoomProps(ObjectFactory& factory, Runtime& game) {
  registerAmbientProps(factory, game);
  registerWaterProps(factory, game);
  registerWeatherProps(factory, game);
  registerParticleProps(factory, game);
  registerFigureProps(factory, game);
  registerStoryProps(factory, game);
}

}  // namespace vg
