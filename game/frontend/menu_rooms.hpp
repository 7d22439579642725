// The menu rooms of the menu scene, built on the narrator's study: the title sequence and the main
// menu. Registered by their module names under "lib.src.scenes.menu.".
#pragma once

namespace vg {

class RoomRegistry;
struct RoomDecl;
class Room;
class MenuScene;

// The menu scene hosting a menu room.
MenuScene& menuSceneOf(Room& room);

void registerMenuRooms(RoomRegistry& rooms);

void fillSplash(RoomDecl& d, Room& room);
void fillMainMenu(RoomDecl& d, Room& room);

}  // namespace vg
