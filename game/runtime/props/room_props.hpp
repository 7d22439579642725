// Every room prop by name, for the object factory to build from rows.
#pragma once

namespace vg {

class Runtime;
class ObjectFactory;

void registerRoomProps(ObjectFactory& factory, Runtime& game);

}  // namespace vg
