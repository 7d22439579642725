// The story frame around episode 1: the intro and the outro, built on the narrator's study.
#pragma once
#include <functional>
#include <string>

namespace vg {
class RoomRegistry;
class Room;
struct RoomDecl;
namespace ep1 {

void registerFrameRooms(RoomRegistry& r);

void fillIntro(RoomDecl& d, Room& room);
void fillOutro(RoomDecl& d, Room& room);
// The credits: text ids 590 to 622 by `story`, two lines of our own and the play time as h:m:s.
std::string outroCreditsText(const std::function<std::string(int)>& story, double tempo);

}  // namespace ep1
}  // namespace vg
