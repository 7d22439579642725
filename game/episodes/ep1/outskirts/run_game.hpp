// The running mini-game: a rider on a bicycle dodges holes and cars down a scrolling street shown
// over the room; jumping off the ramp wins, a crash starts the street again.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"

namespace vg {
class Room;
class Selettore;
namespace ep1 {

class RunGame : public std::enable_shared_from_this<RunGame> {
 public:
  enum class Kind { friendRider, obstacle, ramp, car, crazy };
  struct Thing {
    eng::ObjPtr obj;
    float speed = 0;
    Kind kind = Kind::obstacle;
    std::string name;
  };

  explicit RunGame(Room& room);
  RunGame(const RunGame&) = delete;
  RunGame& operator=(const RunGame&) = delete;

  // Builds the game in a new group inside parent, puts its exit into the key slot (keeping the
  // handler that was there) and starts a run; the step joins the room's per-frame list once.
  void show(eng::Group* parent);
  // Takes the game down, stops the run and gives the key slot back. Twice is harmless.
  void remove();

  // Set by the caller before show: quitting (the exit, or 3000 ms after the jump) and a line
  // coming up while the game runs.
  std::function<void()> autoClosure, onForceClosure;

  bool stopped() const { return stopped_; }
  bool jumped() const { return jumped_; }
  bool isShown() const { return static_cast<bool>(group_); }
  const eng::ObjPtr& rider() const { return rider_; }
  const eng::ObjPtr& shadow() const { return shadow_; }
  const std::vector<Thing>& things() const { return things_; }
  const std::shared_ptr<eng::Group>& mainGroup() const { return group_; }
  const std::shared_ptr<eng::Text>& exitLabel() const { return exit_; }

 private:
  void build();
  void addThing(Kind kind, const std::string& name, float x, float lane, float speed,
                const std::string& seq = {});
  void step();
  void steer();
  void scroll();
  bool hits(const Thing& t) const;
  void jump();
  void crash();
  void restart();
  void quit();

  Room& room_;
  eng::Group* parent_ = nullptr;
  std::uint64_t run_ = 0;  // every show and remove starts a new one; late callbacks check it
  bool stopped_ = true, jumped_ = false, stepAdded_ = false;
  bool slotSaved_ = false;
  std::function<void(const eng::KeyEvent&)> savedSlot_;
  std::shared_ptr<Selettore> selector_;
  std::shared_ptr<eng::Group> group_, bgA_, bgB_, street_, front_;
  std::shared_ptr<eng::Text> exit_;
  eng::ObjPtr rider_, shadow_;
  float bgWidth_ = 0;
  std::vector<Thing> things_;
};

// The room's mini-game, made at the first use in that room.
std::shared_ptr<RunGame> runGameOf(Room& room);

}  // namespace ep1
}  // namespace vg
