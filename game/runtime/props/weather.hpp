// Weather room props: the whirlpool rain, lightning flashes, the thunder flash and the bolt.
#pragma once

namespace vg {

class Runtime;
class ObjectFactory;

// Registers cariddiPioggia, fulmini, tuono and bolt.
void registerWeatherProps(ObjectFactory& factory, Runtime& game);

}  // namespace vg
