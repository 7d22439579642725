// Weather room props: the whirlpool rain, lightning flashes, the thunder flash and the bolt.
#pragma once

namespace vg {

class Game;
class ObjectFactory;

// Registers cariddiPioggia, fulmini, tuono and bolt.
void registerWeatherProps(ObjectFactory& factory, Game& game);

}  // namespace vg
