// Registers the story props (mirror, town-map board, pyramid, poster hand, die) with the object factory.
#pragma once

namespace vg {

class Game;
class ObjectFactory;

void registerStoryProps(ObjectFactory& factory, Game& game);

}  // namespace vg
