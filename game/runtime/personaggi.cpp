/*
 * Builds the game's characters and carries out their gestures, speech, turns and gaze. base makes
 * the sprite and puts a Character in its extension; createNPC and createCharacter finish it, and
 * buildPlacement calls one of them and hands a controlled character to the walker. Sequences
 * started through playSeq can be taken over by a character's own acts and poses, and gaze ends in
 * moveEyes, which runs the eye tween. Timers and sequence callbacks hold the sprite weakly and
 * look the Character up again when they fire. The sign of xScale is the facing: positive is right.
 */
#include "game/runtime/personaggi.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/stand_in_label.hpp"
#include "game/runtime/camera.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/room.hpp"

namespace vg {

namespace {

const eng::Color kPersonaggiGrey{0.75f, 0.75f, 0.75f, 1};

// Names and layers are paired by index, stopping at the shorter list; the first match wins, and an
// empty reference means no such layer.
std::weak_ptr<eng::Sprite> personaggiLayer(const SmartSprite& s, const char* name) {
  for (std::size_t i = 0; i < s.layers.size() && i < s.layerNames.size(); ++i)
    if (s.layerNames[i] == name) return s.layers[i];
  return {};
}

}  // namespace

// ---- the character object ----

bool Character::flag(const char* name) const {
  auto s = sprite();
  if (!s) return false;
  auto it = s->vars.find(name);
  if (it == s->vars.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  return it->is_number() && it->get<double>() != 0;
}

std::string Character::currSeq() const {
  auto s = sprite();
  return s ? s->currSeq() : std::string();
}

bool Character::hasSeq(const std::string& name) const {
  auto s = sprite();
  // Asks only the first layer, which stands for the whole sprite.
  return s && !s->layers.empty() && s->layers[0] && s->layers[0]->hasSequence(name);
}

void Character::playSeq(const std::string& name, std::function<void()> cb) {
  // An act takes over the name completely; without one, a pose swaps the name for another
  // sequence, and a name found in neither is played as it is.
  if (auto act = acts.find(name); act != acts.end() && act->second) {
    auto run = act->second;  // the act may replace itself
    run();
    return;
  }
  auto pose = poses.find(name);
  if (auto s = sprite()) s->runSequenceMethod(pose == poses.end() ? name : pose->second, std::move(cb));
}

// Offset from the rest position recorded in base, not a position; 0 for a character without
// pupils.
float Character::pupilX() const {
  auto p = pupille.lock();
  return p ? p->x - pupilBaseX : 0;
}
float Character::pupilY() const {
  auto p = pupille.lock();
  return p ? p->y - pupilBaseY : 0;
}

void Character::lookIt(const eng::DisplayObject& target) {
  auto s = sprite();
  if (!s || pupille.expired()) return;
  // The sprite is anchored at its bottom, so half its height up is taken as the point the gaze
  // starts from.
  const double ox = getAbsoluteX(*s), oy = getAbsoluteY(*s) - s->height / 2;
  double tx = getAbsoluteX(target), ty = getAbsoluteY(target) - target.height / 2 * target.anchorY;
  if (auto it = target.vars.find("occhiX"); it != target.vars.end() && it->is_number())
    tx += it->get<double>();
  if (auto it = target.vars.find("occhiY"); it != target.vars.end() && it->is_number())
    ty += it->get<double>();
  const double dy = oy - ty, dx = ox - tx;
  // Up is negative, and within 5 px the gaze stays level: a target 20 px above gives -1.5 - 0.2 =
  // -1.7, one 100 px above stops at -1.9, one 30 px below gives 1.3.
  double v = 0, h = 0;
  if (dy > 5)
    v = std::max(-1.9, -1.5 - dy / 100);
  else if (dy < -5)
    v = std::min(1.5, 1 + std::abs(dy) / 100);
  // Sideways the offset is at least 2.5 either way: 100 px to the left gives min(-2.5, -2) = -2.5,
  // 200 px gives -3. The cap of 1.3 and the limits in moveEyes cut it down afterwards.
  if (dx > 1)
    h = std::min(-2.5, -1 - dx / 100);
  else if (dx < -1)
    h = std::max(2.5, 1 + std::abs(dx) / 100);
  // The pupils move in the sprite's own, mirrored space, so facing left swaps the sides; this has
  // to come before the cap of 1.3, which is meant for the forward side.
  if (s->xScale < 0) h = -h;
  if (v < -2) v = -2;
  if (h > 1.3) h = 1.3;
  moveEyes(static_cast<float>(h), static_cast<float>(v));
}

void Character::lookItHighPriority(const eng::DisplayObject& target) {
  if (pupille.expired()) return;
  lookIt(target);
  // Set after the look, because moveEyes turns down requests while this flag is up.
  lookingHP = true;
}

void Character::moveEyes(float x, float y) {
  auto s = sprite();
  auto p = pupille.lock();
  if (eyesBlocked || lookingHP || !s || !p) return;
  x = std::clamp(x, eyesMinX, eyesMaxX);
  y = std::clamp(y, eyesMinY, eyesMaxY);
  if (eyesMaxYAngry) {
    // While the child named arrabbiato is visible, the pupils may sink no further than this second
    // limit.
    for (const auto& c : s->children())
      if (c->name == "arrabbiato" && c->isVisible) y = std::min(y, *eyesMaxYAngry);
  }
  // Compares with the destination last asked for, not with where the pupils are, so a call
  // repeated every frame does not restart the tween: with xDest at 1, a request for 1.1 is ignored
  // and 1.3 starts a new one.
  if (std::abs(x - xDest) > 0.2f || std::abs(y - yDest) > 0.2f) {
    xDest = x;
    yDest = y;
    auto& tr = game->engine.transitions;
    tr.cancel(p.get());
    eng::TweenParams tp;
    tp.time = kEyeTweenMs;
    tp.set("x", pupilBaseX + x).set("y", pupilBaseY + y);
    tr.to(p, std::move(tp));
  }
  watchingHotspots = false;
}

void Character::guardaAttorno() {
  if (isInMovement()) return;
  // Counts calls, not time: the eyes wander once in kLookAroundFrames calls made while standing.
  if (++guardaAttornoCount < kLookAroundFrames) return;
  guardaAttornoCount = 0;
  auto& rnd = game->engine.random;
  const auto a = static_cast<float>(rnd.range(0, 4)), b = static_cast<float>(rnd.range(0, 3));
  const auto sx = static_cast<float>(game->util.randomPN()), sy = static_cast<float>(game->util.randomPN());
  moveEyes(a * sx, b * sy);
}

void Character::guardaAvanti() {
  if (!isInMovement() || pupille.expired()) return;
  const bool atMin = std::abs(pupilX() - eyesMinX) < 1e-4f && std::abs(pupilY()) < 1e-4f;
  if (atMin) return;
  guardaAttornoCount = 0;
  moveEyes(eyesMaxX, 0);
}

void Character::osserva(const eng::ObjPtr& target) {
  auto s = sprite();
  if (!s || !target || target == s) return;
  // The turn comes first and the gaze 500 ms later, since lookIt reads the facing and a turn
  // sequence flips it only at its end.
  if (!isTurnDisabled) Personaggi::faceIt(s, *target);
  std::weak_ptr<SmartSprite> me = s;
  eng::ObjWeak t = target;
  game->util.makeTimer(
      500,
      [me, t] {
        auto m = me.lock();
        auto tt = t.lock();
        if (!m || !tt || tt->isRemoved()) return;
        if (auto* c = character(m.get())) c->lookIt(*tt);
      },
      1, std::weak_ptr<void>(s));
}

void Character::parla() {
  // A character with a mouth layer just shows or hides it, leaving the body's sequence running;
  // without one the whole body plays talk and stay.
  if (auto b = bocca.lock())
    b->isVisible = true;
  else
    playSeq("talk");
}

void Character::taci() {
  if (auto b = bocca.lock())
    b->isVisible = false;
  else
    playSeq("stay");
}

void Character::doThenStay(const std::string& name, std::function<void()> cb) {
  auto s = sprite();
  if (!s) return;
  std::weak_ptr<SmartSprite> me = s;
  auto done = [me, cb] {
    auto m = me.lock();
    if (!m) return;
    // The pose is settled before cb, so a callback that starts another gesture is not overwritten
    // by stay.
    if (auto* c = character(m.get())) c->stay();
    if (cb) cb();
  };
  if (!s->hasMethod(name)) {
    // A gesture the sprite lacks must not leave a script waiting for ever.
    done();
    return;
  }
  s->call(name, Json::array(), done);
}

void Character::jump(float x, float y, double ms, std::function<void()> cb) {
  auto s = sprite();
  if (!s) return;
  playSeq("run");
  std::weak_ptr<SmartSprite> me = s;
  eng::TweenParams p;
  p.time = ms;
  p.set("x", x).set("y", y);
  p.onComplete = [me, cb] {
    auto m = me.lock();
    if (!m) return;
    if (auto* c = character(m.get())) c->stay();
    if (cb) cb();
  };
  game->engine.transitions.to(s, std::move(p));
}

void Character::raccogliSu(std::function<void()> cb) {
  std::weak_ptr<SmartSprite> me = self;
  playSeq("vaiDiSpalle", [me, cb] {
    auto m = me.lock();
    auto* c = character(m.get());
    if (!c) return;
    // cb runs after the touch and before the turn back to the front, so whatever it does happens
    // while the character faces away.
    c->playSeq("tocca", [me, cb] {
      if (cb) cb();
      auto m2 = me.lock();
      if (auto* c2 = character(m2.get())) c2->vaiDiFronteTotalmente();
    });
  });
}

// Started by name, so a character with the table from addMethods runs the whole raccogliSu
// gesture, while another gets its sprite's sequence of that name or, lacking it, finishes at once.
void Character::apri(std::function<void()> cb) { doThenStay("raccogliSu", std::move(cb)); }

void Character::vaiDiFronteTotalmente(std::function<void()> cb) {
  std::weak_ptr<SmartSprite> me = self;
  playSeq("vaiDiFronte", [me] {
    auto m = me.lock();
    if (auto* c = character(m.get())) c->stay();
  });
  // The callback goes by a fixed 500 ms from here, not by the end of the sequence.
  if (cb) game->util.makeTimer(500, cb, 1, std::weak_ptr<void>(self.lock()));
}

void Character::osservaDiSpalleRimani() {
  std::weak_ptr<SmartSprite> me = self;
  playSeq("vaiDiSpalle", [me] {
    auto m = me.lock();
    if (auto* c = character(m.get())) c->playSeq("guardaDietro");
  });
}

void Character::osservaDiSpalleRimaniTimedOut(std::function<void()> cb) {
  osservaDiSpalleRimani();
  if (cb) game->util.makeTimer(1000, cb, 1, std::weak_ptr<void>(self.lock()));
}

void Character::osservaDiSpalle(std::function<void()> cb) {
  osservaDiSpalleRimani();
  std::weak_ptr<SmartSprite> me = self;
  // The look back lasts 500 ms counted from the start of the turn away; cb comes only when the
  // turn to the front is over.
  game->util.makeTimer(
      500,
      [me, cb] {
        auto m = me.lock();
        if (auto* c = character(m.get())) c->doThenStay("vaiDiFronte", cb);
      },
      1, std::weak_ptr<void>(self.lock()));
}

// dir is -1 for left and 1 for right. The result is true only for a controlled character that has
// begun a turn; an NPC answers false even while its turn sequence plays, which turningCB takes as
// no need to wait.
bool Character::turning(int dir) {
  auto s = sprite();
  if (!s) return false;
  std::weak_ptr<SmartSprite> me = s;
  if (isNPC) {
    if (!hasSeq("turn")) {
      s->xScale = static_cast<float>(dir);
      stay();
    } else if ((dir < 0 && s->xScale > 0) || (dir > 0 && s->xScale < 0)) {
      // Reached only when the facing is opposite to dir, so an NPC already facing that way does
      // not turn again; xScale flips at the end of the sequence.
      playSeq("turn", [me, dir] {
        auto m = me.lock();
        if (!m) return;
        m->xScale = static_cast<float>(dir);
        if (auto* c = character(m.get())) c->stay();
      });
    }
    return false;
  }
  isTurning = true;
  if (onTurning) onTurning(s->xScale, dir);
  if (dir == 0) return false;
  if (!hasSeq("turn")) {
    // Without a turn sequence the turn's end would never come: face the new way at once.
    dir < 0 ? toL() : toR();
    return true;
  }
  playSeq("turn", [me, dir] {
    auto m = me.lock();
    auto* c = character(m.get());
    if (!c) return;
    dir < 0 ? c->toL() : c->toR();
  });
  return true;
}

void Character::toL() {
  if (auto s = sprite()) s->xScale = -1;
  isTurning = false;
  stay();
}

void Character::toR() {
  if (auto s = sprite()) s->xScale = 1;
  isTurning = false;
  stay();
}

void Character::turningCB(int dir, std::function<void()> cb) {
  if (turning(dir)) {
    if (cb) game->util.makeTimer(500, cb, 1, std::weak_ptr<void>(self.lock()));
  } else if (cb) {
    cb();
  }
}

void Character::pauseFollower() {
  if (auto s = sprite()) game->behaviours.follower(s).pauseFollow = true;
}

void Character::resumeFollower() {
  if (auto s = sprite()) game->behaviours.follower(s).pauseFollow = false;
}

// ---- the module ----

Personaggi::Personaggi(Runtime& game) : game_(game) {}

std::optional<std::string> Personaggi::characterFile(const std::string& id) const {
  const auto& t = caratteristiche();
  auto it = t.find(id);
  if (it == t.end()) return std::nullopt;
  return it->second.fileName;
}

std::optional<std::vector<std::string>> Personaggi::getSlices(const std::string& fileName) {
  if (fileName == "chrRedoz.png" || fileName == "chrZefa.png")
    return std::vector<std::string>{"corpo", "pupille", "bocca"};
  if (fileName == "chrOriel.png") return std::vector<std::string>{"corpo", "pupille", "bocca", "mazza"};
  return std::nullopt;
}

float Personaggi::shadowSize(const std::string& fileName) {
  static const std::map<std::string, float, std::less<>> sizes = {
      {"monsterBella3.png", 70}, {"monsterRagno.png", 100}, {"monsterScraper.png", 70}, {"dog.png", 20}};
  auto it = sizes.find(fileName);
  return it == sizes.end() ? 15.0f : it->second;
}

int Personaggi::getLabel(const std::string& id) const {
  auto it = caratteristiche().find(id);
  return it == caratteristiche().end() ? 0 : it->second.labelId;
}

eng::Color Personaggi::getColor(const std::string& id) const {
  auto it = caratteristiche().find(id);
  return it == caratteristiche().end() ? kPersonaggiGrey : it->second.color;
}

bool Personaggi::isGhost(const std::string& id) const {
  auto it = caratteristiche().find(id);
  return it != caratteristiche().end() && it->second.isGhost;
}

bool Personaggi::isFacing(const eng::DisplayObject& a, const eng::DisplayObject& b) {
  // Less than 10 px behind still counts as ahead for a figure facing right: a at 100 and b at 95
  // give d = 5.
  const double d = getAbsoluteX(a) - getAbsoluteX(b);
  return (d < 10 && a.xScale > 0) || (d > 10 && a.xScale < 0);
}

bool Personaggi::isFacing(const eng::DisplayObject& a, double x) {
  const double d = a.x - x;
  return (d < 10 && a.xScale > 0) || (d > 10 && a.xScale < 0);
}

namespace {

// Turns a towards the side dir: its own turning when it is a character, else its turn sequence
// and an immediate flip.
void personaggiTurnTo(const eng::ObjPtr& a, int dir) {
  if (auto* c = character(a)) {
    c->turning(dir);
    return;
  }
  if (auto* s = dynamic_cast<SmartSprite*>(a.get())) s->playSeq("turn");
  a->xScale = -a->xScale;
}

bool personaggiFaceBy(const eng::ObjPtr& a, double d) {
  if (!a) return false;
  // Turns only when the facing is against the target, and answers whether it began a turn. At 104
  // against 100 (d = 4) a left-facing figure turns right; at d = 10 exactly neither branch
  // applies.
  if (d < 10 && a->xScale < 0) {
    personaggiTurnTo(a, 1);
    return true;
  }
  if (d > 10 && a->xScale > 0) {
    personaggiTurnTo(a, -1);
    return true;
  }
  return false;
}

}  // namespace

bool Personaggi::faceIt(const eng::ObjPtr& a, const eng::DisplayObject& b) {
  return a && personaggiFaceBy(a, getAbsoluteX(*a) - getAbsoluteX(b));
}

bool Personaggi::faceIt(const eng::ObjPtr& a, double x) { return a && personaggiFaceBy(a, a->x - x); }

bool Personaggi::isInMovement(const eng::DisplayObject& obj) {
  auto* s = dynamic_cast<const SmartSprite*>(&obj);
  if (!s) return false;
  const std::string seq = s->currSeq();
  return seq == "walk" || seq == "run";
}

void Personaggi::addShadow(const eng::ObjPtr& obj) {
  auto* g = dynamic_cast<eng::Group*>(obj.get());
  if (!g) return;
  const std::string file = g->vars.value("fileName", std::string());
  auto sh = game_.imgLoader.creaOmbraGrp(*g, false, shadowSize(file));
  if (auto* c = character(obj)) c->shadow = sh;
}

std::shared_ptr<SmartSprite> Personaggi::base(const std::string& id, const std::string& fileName,
                                              eng::Group& group, float x, float y, bool npc) {
  std::vector<std::string> slices;
  if (!npc)
    if (auto sl = getSlices(fileName)) slices = *sl;
  auto s = game_.imgLoader.newSmartSprite(fileName, {}, &group, x, y, slices);
  s->setAnchorY(1);
  eng::setStandInLabel(*s, id);
  auto c = std::make_shared<Character>();
  // newSmartSprite may already have attached game data; it is copied into the Character before
  // that takes its place, or the bindings would be lost.
  if (auto* old = objExt(s.get())) static_cast<ObjExt&>(*c) = *old;
  c->id = id;
  c->game = &game_;
  c->self = s;
  c->isNPC = npc;
  c->pupille = personaggiLayer(*s, "pupille");
  if (auto p = c->pupille.lock()) {
    c->pupilBaseX = p->x;
    c->pupilBaseY = p->y;
  }
  c->bocca = personaggiLayer(*s, "bocca");
  s->ext = c;
  return s;
}

void Personaggi::addMethods(const std::shared_ptr<SmartSprite>& s, Character&) {
  // Gestures rooms and hotspots call by name (doThenStay, a hotspot's gesture); they take the
  // place of sprite sequences of the same name.
  std::weak_ptr<SmartSprite> weak = s;
  auto op = [&](const char* name, std::function<void(Character&, std::function<void()>)> fn) {
    // The entry sits in the sprite's own method table, so it captures the sprite weakly; a strong
    // capture would be a cycle.
    s->methods[name] = [weak, fn](eng::MethodCall& call) -> Json {
      auto m = weak.lock();
      if (auto* c = character(m.get())) fn(*c, call.callback);
      return nullptr;
    };
  };
  op("raccogliSu", [](Character& c, std::function<void()> cb) { c.raccogliSu(std::move(cb)); });
  op("apri", [](Character& c, std::function<void()> cb) { c.apri(std::move(cb)); });
  op("vaiDiFronteTotalmente",
     [](Character& c, std::function<void()> cb) { c.vaiDiFronteTotalmente(std::move(cb)); });
  op("osservaDiSpalle", [](Character& c, std::function<void()> cb) { c.osservaDiSpalle(std::move(cb)); });
  op("osservaDiSpalleRimani", [](Character& c, std::function<void()>) { c.osservaDiSpalleRimani(); });
  op("osservaDiSpalleRimaniTimedOut",
     [](Character& c, std::function<void()> cb) { c.osservaDiSpalleRimaniTimedOut(std::move(cb)); });
  op("toL", [](Character& c, std::function<void()>) { c.toL(); });
  op("toR", [](Character& c, std::function<void()>) { c.toR(); });
  op("turnL", [](Character& c, std::function<void()>) { c.turnL(); });
  op("turnR", [](Character& c, std::function<void()>) { c.turnR(); });
  op("parla", [](Character& c, std::function<void()>) { c.parla(); });
  op("taci", [](Character& c, std::function<void()>) { c.taci(); });
  op("smartStay", [](Character& c, std::function<void()>) { c.smartStay(); });
}

std::shared_ptr<SmartSprite> Personaggi::createNPC(const std::string& id, const std::string& fileName,
                                                   eng::Group& group, float x, float y) {
  auto s = base(id, fileName, group, x, y, true);
  auto& c = *character(s.get());
  c.taci();
  // Starts the gaze destination at the real offset, so the first moveEyes compares with where the
  // pupils are.
  c.xDest = c.pupilX();
  c.yDest = c.pupilY();
  c.shadow = game_.imgLoader.creaOmbraGrp(*s, false, shadowSize(fileName));
  return s;
}

std::shared_ptr<SmartSprite> Personaggi::createCharacter(const std::string& id, const std::string& fileName,
                                                         eng::Group& group, float x, float y) {
  auto s = base(id, fileName, group, x, y, false);
  auto& c = *character(s.get());
  c.inMovement = {"walk", "run"};
  c.shadow = game_.imgLoader.creaOmbraGrp(*s, false, shadowSize(fileName));
  c.xDest = c.pupilX();
  c.yDest = c.pupilY();
  std::weak_ptr<SmartSprite> weak = s;
  c.go = [weak](int xDir, double xSpeed, int yDir, double ySpeed) {
    auto m = weak.lock();
    if (auto* cc = character(m.get())) cc->goStandard(xDir, xSpeed, yDir, ySpeed);
  };
  // createNPC does not add this table, so an NPC's gestures by name fall back on the sprite's own
  // sequences.
  addMethods(s, c);
  c.taci();
  c.stay();
  return s;
}

eng::ObjPtr Personaggi::buildPlacement(Room&, const CharacterPlacement& p, LayerGroup& layer, bool npc) {
  auto s =
      npc ? createNPC(p.id, p.fileName, layer, p.x, p.y) : createCharacter(p.id, p.fileName, layer, p.x, p.y);
  // Display properties of the placement's attributes go onto the sprite itself.
  const Json& a = p.attributes;
  if (a.is_object()) {
    if (auto it = a.find("xScale"); it != a.end() && it->is_number()) s->xScale = it->get<float>();
    if (auto it = a.find("yScale"); it != a.end() && it->is_number()) s->yScale = it->get<float>();
  }
  if (!npc) {
    auto& d = game_.engine.display;
    // With its top anchored 30 px above the sprite's centre, the 80 px high box reaches 50 px
    // below it; it stays hit-testable when debug is off and nothing is drawn.
    auto target = d.newRect(s.get(), 0, 0, 35, 80);
    target->anchorY = 0;
    target->x = s->centerX();
    target->y = s->centerY() - 30;
    target->alpha = 0.2f;
    target->isVisible = game_.util.isDebug;
    target->isHitTestable = true;
    target->name = "touchTarget";
    target->vars["id"] = p.id;
    game_.uiKit.createButton(target, {}, true);
    game_.walker.setCharacter(s);
  }
  // The shadow is hidden only by an explicit false; without shadowVisible it is shown.
  const bool shadowHidden = a.is_object() && a.contains("shadowVisible") && a["shadowVisible"] == false;
  if (auto* c = character(s.get()); c && c->shadow) c->shadow->isVisible = !shadowHidden;
  return s;
}

}  // namespace vg
