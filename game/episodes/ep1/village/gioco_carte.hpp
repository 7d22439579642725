// The card game at the musicians' table: what the table shows, read by its tests.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace vg {
class Room;
namespace ep1::gioco_carte {

// A card's suit: values 1-4 are suit 1, 5-8 suit 2, 9-12 suit 3, 13-16 suit 4.
constexpr int suitOf(int value) { return (value - 1) / 4 + 1; }

struct TableView {
  std::array<int, 4> hand{};  // the card value each slot holds, 0 before the deal
  int selected = 0;           // the selected slot, 1 to 4; 0 before the start
  std::vector<int> pile;      // the cards not dealt yet, in value order
  std::vector<int> discards;  // thrown away, in order
  bool locked = true;         // slot choices are ignored
  bool callHighlighted = false;
  std::string countdown;  // the digit showing, "" for none
  bool over = false;      // called, or the pile ran out
  eng::ObjPtr call;       // the call label
};

// The open card-game room's table; an empty view in any other room.
TableView tableView(Room& room);

}  // namespace ep1::gioco_carte
}  // namespace vg
