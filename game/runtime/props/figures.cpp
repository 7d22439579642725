/*
 * Builds three figures out of jointed images and animates them with tweens. A golem pose request
 * goes through ferma, which cancels the running tweens, eases the parts back to the remembered
 * rest pose and then starts the pose from a timer, so that offsets inside a pose begin from known
 * places. alzati and svegliati skip that return and continue from wherever the parts are. The
 * captain starts swaying when built and needs no further calls. The sea monster's attack runs on
 * two tweens whose ends call close and rest.
 */
#include "game/runtime/props/figures.hpp"

#include <utility>

#include "game/runtime/context.hpp"
#include "game/runtime/object_factory.hpp"
#include "game/runtime/props/prop_kit.hpp"

namespace vg {

namespace figures_detail {

constexpr const char* kGolemFolder = "lib/img/scenes/tessmora/golem/";
constexpr const char* kShipFolder = "lib/img/scenes/tarnholm/nave/";

// One move of a part: an absolute rotation (and y) and an offset of x and y from where the part is
// when the move starts, over the same time.
struct Move {
  std::optional<float> rot;
  float dx = 0, dy = 0;
  std::optional<float> y;
  double ms = 0;
  double delay = 0;
  bool swing = false;
  int times = 1;  // swings: -1 for ever
  Move after(double d) const {
    Move m = *this;
    m.delay = d;
    return m;
  }
  Move absY(float v) const {
    Move m = *this;
    m.y = v;
    return m;
  }
};
// The braces fill Move by position: a field added, removed or reordered in the struct changes what
// these three helpers set.
Move to(float rot, double ms, float dx = 0, float dy = 0) { return {rot, dx, dy, {}, ms, 0, false, 1}; }
Move swingOnce(float rot, double ms, float dx = 0, float dy = 0) { return {rot, dx, dy, {}, ms, 0, true, 1}; }
Move swingForever(float rot, double ms, float dx = 0, float dy = 0) {
  return {rot, dx, dy, {}, ms, 0, true, -1};
}

// Starts the move; done runs when it ends (never for an endless swing).
void apply(Runtime& g, const eng::ObjPtr& part, const Move& m, std::function<void()> done = {}) {
  // Null parts are accepted because the delayed callbacks pass the result of lock(), which is
  // empty once the part has gone.
  if (!part) return;
  eng::TweenParams base;
  base.time = m.ms;
  base.delay = m.delay;
  base.iterations = m.times;
  if (m.swing) base.easing = eng::Easing::ContinuousLoop;
  // Absolute and relative values need separate tweens, since delta applies to a whole tween. With
  // to(60, 5000, 0, 20) the first turns to 60 and the second adds 20 to y.
  if (m.rot || m.y) {
    auto p = base;
    if (m.rot) p.set("rotation", *m.rot);
    if (m.y) p.set("y", *m.y);
    // exchange leaves done empty, so a move with both tweens reports its end once. A move with
    // only an offset keeps done for the second tween.
    p.onComplete = std::exchange(done, {});
    props::start(g, part, std::move(p));
  }
  if (m.dx != 0 || m.dy != 0) {
    auto p = base;
    p.delta = true;
    if (m.dx != 0) p.set("x", m.dx);
    if (m.dy != 0) p.set("y", m.dy);
    p.onComplete = std::move(done);
    props::start(g, part, std::move(p));
  }
}

// A limb's first move, then its swing and its lower part's swing from the end of that move.
void limb(Runtime& g, const eng::ObjPtr& upper, const Move& first, const Move& then, const eng::ObjPtr& lower,
          const Move& lowerMove) {
  // The swings start from the completion callback, so first's delay pushes them back too: the
  // walk's braccioS waits 1000 ms, turns for 500 and swings from 1500 on.
  apply(g, upper, first, [&g, up = eng::ObjWeak(upper), low = eng::ObjWeak(lower), then, lowerMove] {
    apply(g, up.lock(), then);
    apply(g, low.lock(), lowerMove);
  });
}

std::shared_ptr<Golem> golemOf(eng::DisplayObject& o) {
  return std::static_pointer_cast<Golem>(o.shared_from_this());
}

}  // namespace figures_detail

namespace figs = figures_detail;

// --- golem ---

void Golem::rememberRestPose() {
  rest_.clear();
  // Visits children before their parent, so the golem itself is the last entry and its own x and y
  // belong to the rest pose.
  std::function<void(const eng::ObjPtr&)> walk = [&](const eng::ObjPtr& node) {
    if (auto* grp = node->as<eng::Group>())
      for (const auto& c : grp->children()) walk(c);
    rest_.push_back({node, node->rotation, node->x, node->y});
  };
  walk(shared_from_this());
}

// Also drops a pose still waiting behind ferma, since both use the same list: lay followed by
// svegliati 100 ms later never reaches layPose.
void Golem::cancelPending() {
  for (auto id : pending_) game_.util.stopTimer(id);
  pending_.clear();
}

void Golem::pending(double ms, std::function<void()> fn) {
  pending_.push_back(props::after(game_, ms, std::move(fn), shared_from_this()));
}

// Both times count from the call: the return takes 200 ms and cb follows at 250, leaving 50 ms so
// that a pose with relative offsets starts from settled parts. The golem's own x and y go back as
// well, to where it stood when rememberRestPose ran.
void Golem::ferma(std::function<void()> cb) {
  cancelPending();
  for (const auto& r : rest_) {
    auto node = r.node.lock();
    if (!node) continue;
    // Without this an endless swing would go on writing the same properties as the return tween.
    game_.engine.transitions.cancel(node.get());
    props::start(game_, node, props::tween({{"rotation", r.rotation}, {"x", r.x}, {"y", r.y}}, 200));
  }
  pending(250, [cb = std::move(cb)] {
    if (cb) cb();
  });
}

void Golem::afterFerma(void (Golem::*pose)()) {
  // The callback holds the golem weakly and checks isRemoved, because the golem may be removed
  // during the 250 ms.
  ferma([weak = std::weak_ptr<Golem>(figs::golemOf(*this)), pose] {
    if (auto s = weak.lock(); s && !s->isRemoved()) ((*s).*pose)();
  });
}

void Golem::stay() { afterFerma(&Golem::stayPose); }
void Golem::walk() { afterFerma(&Golem::walkPose); }
void Golem::run() { afterFerma(&Golem::runPose); }
void Golem::attacca() { afterFerma(&Golem::attaccaPose); }
void Golem::attacca2() { afterFerma(&Golem::attacca2Pose); }
void Golem::lay() { afterFerma(&Golem::layPose); }

void Golem::stayPose() {
  auto self = shared_from_this();
  figs::apply(game_, testa, figs::swingForever(5, 5000, 0, 2));
  figs::apply(game_, self, figs::swingForever(-1, 5000, 0, 2));
  const std::pair<eng::ObjPtr, float> parts[] = {{braccioD, 5},     {braccioDownD, -2}, {braccioS, 4},
                                                 {braccioDownS, 2}, {gambaD, 2},        {gambaDownD, -2},
                                                 {gambaS, -2},      {gambaDownS, 2}};
  for (const auto& [part, rot] : parts) figs::apply(game_, part, figs::swingForever(rot, 5000));
}

// The legs first take up opposite ends of the stride, gambaD at 20 and gambaS at -20, then swing
// through to -30 and 30. The delays make braccioS and gambaDownD start their swings at 1500 ms, a
// second after braccioD and gambaDownS.
void Golem::walkPose() {
  figs::apply(game_, testa, figs::swingForever(-2, 1500, 0, 2));
  figs::apply(game_, shared_from_this(), figs::swingForever(-3, 1500, 0, 2).after(1000));
  figs::limb(game_, braccioD, figs::to(-15, 500), figs::swingForever(15, 3000), braccioDownD,
             figs::swingForever(-2, 3000));
  figs::limb(game_, braccioS, figs::to(-15, 500).after(1000), figs::swingForever(24, 3000), braccioDownS,
             figs::swingForever(2, 3000));
  figs::limb(game_, gambaD, figs::to(20, 500), figs::swingForever(-30, 3000, 25), gambaDownD,
             figs::swingForever(-20, 3000).after(1000));
  figs::limb(game_, gambaS, figs::to(-20, 500), figs::swingForever(30, 3000), gambaDownS,
             figs::swingForever(-40, 3000));
}

// Offsets in a swing count from where the first move left the limb: gambaS goes 5 right, then
// swings by -18, which takes it to 13 left of its rest x.
void Golem::runPose() {
  figs::apply(game_, testa, figs::swingForever(-2, 1500, 0, 2));
  figs::apply(game_, shared_from_this(), figs::swingForever(-10, 1000, 0, 2));
  figs::limb(game_, braccioD, figs::to(-50, 500, 10), figs::swingForever(50, 1500), braccioDownD,
             figs::swingForever(-20, 1500));
  figs::limb(game_, braccioS, figs::to(50, 500, -5, -5), figs::swingForever(-50, 1500, -10, 5), braccioDownS,
             figs::swingForever(50, 1500));
  figs::limb(game_, gambaD, figs::to(80, 500, 0, -5), figs::swingForever(-80, 1500, 30, -10), gambaDownD,
             figs::swingForever(-30, 1500));
  figs::limb(game_, gambaS, figs::to(-80, 500, 5, -5), figs::swingForever(80, 1500, -18, 15), gambaDownS,
             figs::swingForever(-50, 1500));
}

// Wind-up for 1500 ms, then the blow: braccioD turns back to 0 while braccioS goes from -50 to 90
// between 1600 and 1700 ms. braccioDownS finishes at 2000, and its callback brings braccioS to 0
// by 2500. The delays on the head and body equal the wind-up, so the two times have to change
// together.
void Golem::attaccaPose() {
  figs::apply(game_, testa, figs::swingOnce(10, 500, 0, -2).after(1500));
  figs::apply(game_, shared_from_this(), figs::swingOnce(-2, 750, 0, 2).after(1500));
  figs::apply(
      game_, braccioD, figs::to(40, 1500), [&g = game_, weak = std::weak_ptr<Golem>(figs::golemOf(*this))] {
        auto s = weak.lock();
        if (!s || s->isRemoved()) return;
        figs::apply(g, s->braccioD, figs::to(0, 200));
        figs::apply(g, s->braccioS, figs::to(90, 100).after(100));
        figs::apply(g, s->braccioDownS, figs::to(2, 500),
                    [&g, arm = eng::ObjWeak(s->braccioS)] { figs::apply(g, arm.lock(), figs::to(0, 500)); });
        figs::apply(g, s->gambaD, figs::swingOnce(10, 1000));
        figs::apply(g, s->gambaDownD, figs::swingOnce(-10, 1000));
      });
  figs::apply(game_, braccioDownD, figs::swingOnce(-2, 250));
  figs::apply(game_, braccioS, figs::to(-50, 1500));
  figs::apply(game_, gambaS, figs::swingOnce(1, 1500));
  figs::apply(game_, gambaDownS, figs::swingOnce(-1, 1500));
}

// Timed like attaccaPose, with braccioD as the striking arm: it reaches 180 at 1500 ms and turns
// to 10 between 1600 and 1700.
void Golem::attacca2Pose() {
  figs::apply(game_, testa, figs::swingOnce(10, 500, 0, -2).after(1500));
  figs::apply(game_, shared_from_this(), figs::swingOnce(-2, 750, 0, 2).after(1500));
  // The arm swings over its top from now on; ferma brings back its place, not its anchor.
  braccioD->anchorY = 0;
  // Counts on the y that ferma has just restored: from the built -90 it gives -95, and repeated
  // attacks do not add up.
  braccioD->y -= 5;
  figs::apply(game_, braccioD, figs::to(180, 1500),
              [&g = game_, weak = std::weak_ptr<Golem>(figs::golemOf(*this))] {
                auto s = weak.lock();
                if (!s || s->isRemoved()) return;
                figs::apply(g, s->braccioS, figs::to(5, 200));
                figs::apply(g, s->braccioD, figs::to(10, 100).after(100));
                figs::apply(g, s->braccioDownD, figs::to(2, 500),
                            [&g, a = eng::ObjWeak(s->braccioD), b = eng::ObjWeak(s->braccioS)] {
                              figs::apply(g, a.lock(), figs::to(0, 500));
                              figs::apply(g, b.lock(), figs::to(0, 500));
                            });
                figs::apply(g, s->gambaS, figs::swingOnce(10, 1000));
                figs::apply(g, s->gambaDownS, figs::swingOnce(-10, 1000));
              });
  figs::apply(game_, braccioDownD, figs::swingOnce(-20, 1500));
  figs::apply(game_, braccioS, figs::to(-40, 1500));
  figs::apply(game_, braccioDownS, figs::swingOnce(-2, 250));
  figs::apply(game_, gambaD, figs::swingOnce(1, 1500));
  figs::apply(game_, gambaDownD, figs::swingOnce(-1, 1500));
}

// Sets the pose at once, without tweens. The += on gambaS relies on ferma having put its y back to
// -40, which gives -38.
void Golem::layPose() {
  rotation = 90;
  gambaD->x = -2;
  gambaS->x = 2;
  gambaS->y += 2;
  braccioD->x = 0;
  testa->call("dormi");
  busto->call("dormi");
}

// Continues from layPose. gambaS's y is read before its own tween starts, so from -38 both legs
// end at -43: gambaD by the absolute y, gambaS by its offset of -5.
void Golem::alzati() {
  figs::apply(game_, gambaD, figs::to(30, 5000, 10).absY(gambaS->y - 5));
  figs::apply(game_, gambaDownD, figs::to(-70, 5000));
  figs::apply(game_, gambaS, figs::to(30, 5000, 10, -5));
  figs::apply(game_, gambaDownS, figs::to(-100, 5000));
  figs::apply(game_, shared_from_this(), figs::to(60, 5000, 0, 20));
  figs::apply(game_, braccioD, figs::to(60, 5000));
}

// A sequence counted from the call: the head's animation at 3000 ms, the body's at 5000 and alzati
// at 7000, whose moves take 5000 more. A ferma in between cancels the steps still waiting.
void Golem::svegliati() {
  cancelPending();
  figs::apply(game_, braccioS, figs::to(-90, 500));
  figs::apply(game_, braccioDownS, figs::to(10, 500));
  std::weak_ptr<Golem> weak = figs::golemOf(*this);
  pending(3000, [weak] {
    if (auto s = weak.lock())
      s->testa->call("svegliati", Json::array(), [head = eng::ObjWeak(s->testa)] {
        if (auto h = head.lock()) h->call("sveglio");
      });
  });
  pending(5000, [weak] {
    if (auto s = weak.lock()) s->busto->call("sveglio");
  });
  pending(7000, [weak] {
    if (auto s = weak.lock()) s->alzati();
  });
}

namespace figures_detail {

// Creates the parts from back to front, so braccioD and gambaD lie behind busto, and gambaS and
// braccioS in front of it. Reordering the calls changes the overlap.
eng::ObjPtr golem(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto gol = std::make_shared<Golem>(g);
  layer.insert(gol);
  gol->x = x;
  gol->y = y;
  auto image = [&](const char* file, eng::Group& parent, float px, float py) {
    auto img = g.imgLoader.createNewImage(std::string(kGolemFolder) + file, px, py, &parent);
    img->anchorY = 0;
    return img;
  };
  auto limbGroup = [&](float px, float py, float anchorY) {
    auto grp = g.engine.display.newGroup(gol.get());
    grp->x = px;
    grp->y = py;
    grp->anchorY = anchorY;
    return grp;
  };
  gol->braccioD = limbGroup(-10, -90, 0.2f);
  gol->braccioUpD = image("braccioUpD.png", *gol->braccioD, 0, 0);
  gol->braccioDownD = image("braccioDownD.png", *gol->braccioD, 0, 33);
  gol->gambaD = limbGroup(-10, -40, 0.2f);
  gol->gambaUpD = image("gambaUpD.png", *gol->gambaD, 0, 0);
  gol->gambaDownD = image("gambaDownD.png", *gol->gambaD, 0, 50);
  gol->busto = g.imgLoader.newSmartSprite("golemBusto.png", "sveglio", gol.get(), 0, -45);
  gol->testa = g.imgLoader.newSmartSprite("golemTesta.png", "sveglio", gol.get(), 0, -110);
  gol->gambaS = limbGroup(10, -40, 0.2f);
  gol->gambaUpS = image("gambaUpD.png", *gol->gambaS, 0, 0);
  gol->gambaDownS = image("gambaDownS.png", *gol->gambaS, 0, 50);
  gol->braccioS = limbGroup(10, -100, 0);
  gol->braccioUpS = image("braccioUpS.png", *gol->braccioS, 0, 0);
  gol->braccioDownS = image("braccioDownS.png", *gol->braccioS, 0, 38);
  // Has to come after the last part and after x and y are set, or ferma would miss nodes or return
  // to the wrong place.
  gol->rememberRestPose();

  // The methods live in the golem itself, so they hold it weakly; a shared pointer here would form
  // a cycle that keeps it alive.
  std::weak_ptr<Golem> weak = gol;
  gol->methods["ferma"] = [weak](eng::MethodCall& c) -> Json {
    if (auto s = weak.lock()) s->ferma(c.callback);
    return nullptr;
  };
  const std::pair<const char*, void (Golem::*)()> ops[] = {
      {"stay", &Golem::stay},           {"lay", &Golem::lay},          {"alzati", &Golem::alzati},
      {"svegliati", &Golem::svegliati}, {"walk", &Golem::walk},        {"run", &Golem::run},
      {"attacca", &Golem::attacca},     {"attacca2", &Golem::attacca2}};
  for (const auto& [name, op] : ops)
    gol->methods[name] = [weak, op = op](eng::MethodCall&) -> Json {
      if (auto s = weak.lock(); s && !s->isRemoved()) ((*s).*op)();
      return nullptr;
    };
  return gol;
}

eng::ObjPtr capitano(Runtime& g, float x, float y, eng::Group& layer, ObjDef&) {
  auto cap = std::make_shared<Capitano>();
  layer.insert(cap);
  cap->x = x;
  cap->y = y;
  const auto& m = g.engine.display.metrics;
  const float cx = m.centerX(), cy = m.centerY();
  auto image = [&](const char* file, float px, float py) {
    return g.imgLoader.createNewImage(std::string(kShipFolder) + file, px, py, cap.get());
  };
  cap->mantello = image("capitanoMantello.png", cx, cy + 600);
  cap->gambaD = image("capitanoGamba.png", cx - 100, cy + 700);
  cap->gambaS = image("capitanoGamba.png", cx + 100, cy + 700);
  cap->gambaS->xScale = -1;
  cap->braccioD = image("capitanoBraccio.png", cx - 250, cy + 350);
  cap->braccioS = image("capitanoBraccio.png", cx + 250, cy + 350);
  cap->braccioS->xScale = -1;
  cap->busto = image("capitanoBusto.png", cx, cy + 400);
  cap->testa = image("capitanoTesta.png", cx, cy + 30);
  for (const auto& part : {cap->testa, cap->braccioD, cap->braccioS}) {
    // Starting at -1 and swinging to 1 makes the sway even around upright; mantello does the same
    // between -2 and 2.
    part->rotation = -1;
    props::start(g, part, props::swing({{"rotation", 1}}, 3000));
  }
  cap->mantello->rotation = -2;
  props::start(g, cap->mantello, props::swing({{"rotation", 2}}, 2000));
  props::start(g, cap->busto, props::swing({{"xScale", 1.05f}, {"yScale", 1.05f}}, 5000));
  return cap;
}

eng::ObjPtr scilla(Runtime& g, float x, float, eng::Group& layer, ObjDef&) {
  auto sc = std::make_shared<Scilla>(g);
  layer.insert(sc);
  sc->x = x;
  // The y argument is ignored: the height comes from the screen, 250 above its centre, and startY
  // keeps it as the place attack returns to.
  sc->startY = sc->y = g.engine.display.metrics.centerY() - 250;
  auto part = [&](const char* file, float px, float py, float ax, float ay) {
    auto img = g.imgLoader.createNewImage(std::string(kShipFolder) + file, px, py, sc.get(), true);
    img->anchorX = ax;
    img->anchorY = ay;
    return img;
  };
  sc->part1 = part("scillaGigante1.png", 15, 30, 0.2f, 0.2f);
  sc->part2 = part("scillaGigante2.png", 0, -110, 0.2f, 0);
  sc->part3 = part("scillaGigante3.png", 10, 20, 0.5f, 0.3f);
  sc->bloodFx = g.effects.createEffect(sc.get(), "blood");
  sc->bloodFx->x = 25;
  sc->bloodFx->y = 50;
  stopEffect(*sc->bloodFx);
  sc->opened();
  std::weak_ptr<Scilla> weak = sc;
  const std::pair<const char*, void (Scilla::*)()> ops[] = {{"opened", &Scilla::opened},
                                                            {"open", &Scilla::open},
                                                            {"close", &Scilla::close},
                                                            {"rest", &Scilla::rest},
                                                            {"attack", &Scilla::attack}};
  for (const auto& [name, op] : ops)
    sc->methods[name] = [weak, op = op](eng::MethodCall&) -> Json {
      if (auto s = weak.lock(); s && !s->isRemoved()) ((*s).*op)();
      return nullptr;
    };
  return sc;
}

}  // namespace figures_detail

// --- sea monster ---

void Scilla::opened() {
  // Jumps to the angles that open reaches by tween; attack uses this one so that its drop begins
  // fully open.
  part1->rotation = -45;
  part3->rotation = 90;
}

void Scilla::open() {
  figs::apply(game_, part1, figs::to(-45, 250));
  figs::apply(game_, part3, figs::to(90, 500));
}

void Scilla::close() {
  figs::apply(game_, part1, figs::to(0, 50));
  figs::apply(game_, part3, figs::to(0, 100));
  if (!victim) return;
  // The victim becomes a child of the monster, so it is carried up with it, and its position
  // counts in the monster's space: with part3 at its built y of 20 it sits at 30, 110.
  insert(victim);
  victim->x = 30;
  victim->y = part3->y + 90;
  victim->call("die");
  // The victim was inserted after the emitter, so the blood has to be brought back in front of it.
  toFront(bloodFx.get());
  playEffect(*bloodFx);
}

void Scilla::rest() {
  if (!victim) return;
  // The victim is hidden, not removed: it stays a child of the group while this reference is
  // dropped, so a later attack runs without one until victim is set again.
  victim->alpha = 0;
  victim = nullptr;
}

void Scilla::attack() {
  opened();
  // The drop takes 250 ms and lands 200 below startY; the rise waits until 500, which leaves 250
  // ms at the bottom for close. rest then runs at 1500 ms with a victim and at 1000 without.
  const double retreat = victim ? 1000 : 500;
  if (victim) victim->call("fear");
  const float cy = game_.engine.display.metrics.centerY();
  std::weak_ptr<Scilla> weak = std::static_pointer_cast<Scilla>(shared_from_this());
  auto down = props::tween({{"y", cy - 50}}, 250);
  down.onComplete = [weak] {
    if (auto s = weak.lock(); s && !s->isRemoved()) s->close();
  };
  props::start(game_, shared_from_this(), std::move(down));
  auto up = props::tween({{"y", startY}}, retreat, 500);
  up.easing = eng::Easing::InQuart;
  up.onComplete = [weak] {
    if (auto s = weak.lock(); s && !s->isRemoved()) s->rest();
  };
  props::start(game_, shared_from_this(), std::move(up));
}

void registerFigureProps(ObjectFactory& f, Runtime& g) {
  using namespace figures_detail;
  props::addProps(f, g, {{"golem", golem}, {"capitano", capitano}, {"scilla", scilla}});
}

}  // namespace vg
