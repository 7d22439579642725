// `behaviours`: scripted movement. Any display object registered as a follower walks towards its
// target a few pixels a frame, turning and playing walk or run, until it is close enough; then it
// stands and its callback runs. Entrances, scripted walks, patrols and the move to a hotspot are
// all followers. Also the ghost spots near the mirror, the stairs at the room's edges and two
// door presets.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace vg {

class Runtime;
class Room;
using Hook = std::function<void()>;

// What a follower carries while it walks (kept by the module for each object that ever followed).
struct FollowerState {
  eng::ObjWeak toFollow;
  bool hasTarget = false;
  std::optional<double> moveToSpeed;     // px a frame; 2 when unset
  std::optional<double> moveToShift;     // goal offset from the target's absolute x
  std::optional<double> toFollowMargin;  // arrival distance; 10 once stepped
  Hook moveToCallBack, onIterationStarted;
  bool pauseFollow = false;
  int pauseFor = 0;  // frames still to rest
  bool followingDone = false, movingSpecial = false, isFollowing = false;
  std::string turnSeq;  // a second name of the turn sequence
};

struct FollowOptions {
  std::optional<double> margin;
  bool pauseFollow = false;
  Hook moveToCallBack;
  std::optional<double> moveToSpeed;
  Hook onIterationStarted;
};

class Behaviours {
 public:
  explicit Behaviours(Runtime& game);
  Behaviours(const Behaviours&) = delete;
  Behaviours& operator=(const Behaviours&) = delete;

  // Appends the follower step to the room's per-frame list.
  void init(Room& room);
  // Room teardown: the followers are forgotten.
  void free();

  void moveTo(const eng::ObjPtr& obj, const eng::ObjPtr& target, std::optional<double> speed = std::nullopt,
              Hook cb = {}, std::optional<double> shift = std::nullopt, Hook onIterationStarted = {});
  // Starts obj 50 px outside its layer's walk span ("L": left, else right) and walks it in to the
  // point `shift` of the layer.
  void walkIn(const eng::ObjPtr& obj, const std::string& side, std::optional<double> speed = std::nullopt,
              Hook cb = {}, std::optional<double> shift = std::nullopt);
  // Patrol between a and b for ever, starting towards b.
  void giraInTondo(const eng::ObjPtr& obj, const eng::ObjPtr& a, const eng::ObjPtr& b,
                   std::optional<double> speed = std::nullopt);
  // Stops obj's walk without its callback.
  void resetFollow(const eng::ObjPtr& obj);
  void follow(const eng::ObjPtr& obj, const eng::ObjPtr& target, FollowOptions options = {});
  void fantasmaSpot(const eng::ObjPtr& obj);
  void setScala(bool left, bool right, bool down, bool fourth = false);
  void portaChiusa(const eng::ObjPtr& obj);
  void portaApribile(const eng::ObjPtr& obj);

  // One pass of the follower step.
  void step();
  // One step of f towards t.
  void stepTowards(const eng::ObjPtr& f, FollowerState& st, const eng::ObjPtr& t);

  // The follower state of obj (made on first use).
  FollowerState& follower(const eng::ObjPtr& obj);
  const FollowerState* findFollower(const eng::DisplayObject* obj) const;
  // obj walks towards something now.
  bool hasFollowTarget(const eng::DisplayObject* obj) const;
  // An entry under obj's key that is stepped.
  bool isActive(const eng::DisplayObject* obj) const;

  // The fallback target of a follower without one (nothing sets it in this game).
  eng::ObjWeak mainCharacter;
  // A ghost spot shows in the mirror (read by the cinematic start).
  bool isFantasmaVisible = false;

  static constexpr double kDefaultSpeed = 2, kDefaultMargin = 10;
  // A ghost spot shows itself once the raised mirror is this close (px).
  static constexpr double kRevealDistance = 32.5;

 private:
  struct Entry {
    eng::ObjWeak obj;
    bool nonSeguire = false;
  };
  struct Slot {
    eng::ObjWeak owner;
    FollowerState st;
  };
  static std::string keyOf(const eng::DisplayObject& obj);
  void enter(const eng::ObjPtr& obj);
  Room* room() const;
  void patrolLeg(const eng::ObjWeak& obj, const eng::ObjWeak& a, const eng::ObjWeak& b, double speed,
                 bool towardsB);

  Runtime& game_;
  std::map<std::string, Entry> followers_;
  std::map<const eng::DisplayObject*, Slot> states_;
  struct Visit {
    std::string key;
    eng::ObjWeak obj;
  };
  std::vector<Visit> snapshot_;  // reused each pass
  FollowerState scratch_;        // what follower(null) hands out, fresh each time
  bool stepping_ = false;
  unsigned generation_ = 0;  // bumped by free(): a pass stops when the room ends under it
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace vg
