// Story pieces rooms drive through operations of their own: the pyramid totem `piramide` (three
// slices that turn through faces A, B, C), the poster close-up's hand `manoSeppia` and the die `dado`.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "game/runtime/obj_ext.hpp"

namespace vg {

class Runtime;
class Room;
class SmartSprite;

// One slice of the totem (k = 1 top .. 3 bottom).
class PiramideFetta : public ObjExt {
 public:
  int k = 1;
  int currentFaccia = 1;                              // 1, 2, 3: face A, B, C
  std::array<std::shared_ptr<eng::Sprite>, 3> facce;  // A, B, C
  // Turns the slice by one face (also the slice's button action).
  void muovi();

 private:
  friend std::shared_ptr<eng::Group> makePiramide(Runtime&, Room*, float, float, eng::Group&,
                                                  const std::string&);
  Runtime* game_ = nullptr;
  Room* room_ = nullptr;
  std::weak_ptr<eng::Group> totem_;
};

class Piramide : public ObjExt {
 public:
  std::vector<std::shared_ptr<eng::Group>> fetteGrps;  // top to bottom
  bool soundOn = false;
};

// The folded corner x offsets (corners 1 to 4) of a face of slice k.
std::array<float, 4> piramideFolded(int k);

// The totem of the face images named by id at (x, y) in group; starts on faces A, C, B.
std::shared_ptr<eng::Group> makePiramide(Runtime& game, Room* room, float x, float y, eng::Group& group,
                                         const std::string& id);
inline Piramide* piramide(const eng::ObjPtr& o) {
  return o ? dynamic_cast<Piramide*>(o->ext.get()) : nullptr;
}
inline PiramideFetta* fetta(const eng::ObjPtr& o) {
  return o ? dynamic_cast<PiramideFetta*>(o->ext.get()) : nullptr;
}

class ManoSeppia : public ObjExt {
 public:
  std::shared_ptr<eng::Image> tentacolo, braccio;
  // The player dropped the dragged hand.
  void moved();

 private:
  friend std::shared_ptr<eng::Group> makeManoSeppia(Runtime&, float, float, eng::Group&);
  Runtime* game_ = nullptr;
  std::weak_ptr<eng::Group> self_;
};

std::shared_ptr<eng::Group> makeManoSeppia(Runtime& game, float x, float y, eng::Group& group);
inline ManoSeppia* manoSeppia(const eng::ObjPtr& o) {
  return o ? dynamic_cast<ManoSeppia*>(o->ext.get()) : nullptr;
}

class Dado : public ObjExt {
 public:
  double speed = 1;        // the throw lasts 50 x speed ms
  std::string showResult;  // the rest sequence of the last throw
  // Throws the die for that face; direction 1 or -1.
  void lancia(int face, int direction);

 private:
  friend std::shared_ptr<SmartSprite> makeDado(Runtime&, float, float, eng::Group&);
  Runtime* game_ = nullptr;
  std::weak_ptr<SmartSprite> self_;
};

std::shared_ptr<SmartSprite> makeDado(Runtime& game, float x, float y, eng::Group& group);
inline Dado* dado(const eng::ObjPtr& o) { return o ? dynamic_cast<Dado*>(o->ext.get()) : nullptr; }

}  // namespace vg
