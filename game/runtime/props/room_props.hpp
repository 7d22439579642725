// Every room prop by name, for the object factory to build from rows.
#pragma once

namespace vg {

class Game;
class ObjectFactory;

void registerRoomProps(ObjectFactory& factory, Game& game);

}  // namespace vg
