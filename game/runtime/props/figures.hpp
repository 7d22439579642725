// Animated figures built from separate body parts: the stone golem, the ship's captain and the sea
// monster. Their operations are members and also methods by name, for rooms that call them so.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "engine/display/emitter.hpp"

namespace vg {

class Runtime;
class ObjectFactory;
class SmartSprite;

// Registers golem, capitano and scilla.
void registerFigureProps(ObjectFactory& factory, Runtime& game);

class Golem : public eng::Group {
 public:
  explicit Golem(Runtime& g) : game_(g) {}
  std::shared_ptr<eng::Group> braccioD, gambaD, gambaS, braccioS;
  std::shared_ptr<eng::Image> braccioUpD, braccioDownD, gambaUpD, gambaDownD, gambaUpS, gambaDownS,
      braccioUpS, braccioDownS;
  std::shared_ptr<SmartSprite> busto, testa;

  // Every part back to its rest pose over 200 ms, then cb 250 ms later. Cancels what an earlier
  // ferma or svegliati still had to do, so poses never stack.
  void ferma(std::function<void()> cb = {});
  void stay();
  void walk();
  void run();
  void attacca();
  void attacca2();
  void lay();
  void alzati();
  void svegliati();

  // Remembers every node's rotation, x and y as its rest pose; called once the golem is built.
  void rememberRestPose();

 private:
  struct Rest {
    eng::ObjWeak node;
    float rotation, x, y;
  };
  void cancelPending();
  void pending(double ms, std::function<void()> fn);
  // The pose after ferma, when the golem is still alive then.
  void afterFerma(void (Golem::*pose)());
  void stayPose();
  void walkPose();
  void runPose();
  void attaccaPose();
  void attacca2Pose();
  void layPose();

  Runtime& game_;
  std::vector<Rest> rest_;
  std::vector<eng::TimerId> pending_;
};

class Capitano : public eng::Group {
 public:
  std::shared_ptr<eng::Image> mantello, gambaD, gambaS, braccioD, braccioS, busto, testa;
};

class Scilla : public eng::Group {
 public:
  explicit Scilla(Runtime& g) : game_(g) {}
  std::shared_ptr<eng::Image> part1, part2, part3;
  std::shared_ptr<eng::Emitter> bloodFx;
  float startY = 0;
  // The figure it seizes (a smart sprite with `fear` and `die`), set by its room.
  eng::ObjPtr victim;

  void opened();
  void open();
  void close();
  void rest();
  void attack();

 private:
  Runtime& game_;
};

}  // namespace vg
