// Registers the story props (mirror, town-map board, pyramid, poster hand, die) with the object factory.
#pragma once

namespace vg {

class Runtime;
class ObjectFactory;

void registerStoryProps(ObjectFactory& factory, Runtime& game);

}  // namespace vg
