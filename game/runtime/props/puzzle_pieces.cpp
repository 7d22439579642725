/*
 * Builds three interactive pieces and animates them. Each maker creates the display objects, then
 * attaches an extension object as ext, which holds the state and the operation that rooms or
 * buttons call. The extensions point back at their display objects weakly, because the display
 * object already owns the extension and a strong pointer would keep both alive for ever. The
 * operations run on the engine's transitions, and those that can be repeated quickly cancel
 * running tweens before starting new ones.
 */
#include "game/runtime/props/puzzle_pieces.hpp"

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/context.hpp"
#include "game/runtime/props/prop_kit.hpp"

namespace vg {

namespace {

constexpr const char* kPiramideDir = "lib/img/scenes/tarnholm/spiaggia/piramidi/";
constexpr const char* kPiramideLetters = "ABC";
constexpr float kPiramideFrameW = 144, kPiramideFrameH = 48, kPiramideSheet = 144;

void piramideSetCorners(eng::DisplayObject& o, const std::array<float, 4>& x) {
  o.corners.x1 = x[0];
  o.corners.x2 = x[1];
  o.corners.x3 = x[2];
  o.corners.x4 = x[3];
}

eng::TweenParams piramideCornersTo(const std::array<float, 4>& x) {
  eng::TweenParams p;
  p.set("path.x1", x[0]).set("path.x2", x[1]).set("path.x3", x[2]).set("path.x4", x[3]);
  return p;
}

}  // namespace

// The lower edge of one folded slice meets the upper edge of the next: x2 and x3 of slice 2 are 25
// and -120, the same as x1 and x4 of slice 3. Change the rows together or the folded side shows
// steps. Any k other than 1 or 2 gets the row of slice 3.
std::array<float, 4> piramideFolded(int k) {
  switch (k) {
    case 1:
      return {0, 47, -95, 0};
    case 2:
      return {48, 25, -120, -95};
    default:
      return {25, 0, -143, -120};
  }
}

std::shared_ptr<eng::Group> makePiramide(Runtime& game, Room* room, float x, float y, eng::Group& group,
                                         const std::string& id) {
  auto& d = game.engine.display;
  auto totem = d.newGroup(&group);
  totem->x = x;
  totem->y = y;
  auto ext = std::make_shared<Piramide>();
  totem->ext = ext;
  std::vector<eng::SpriteSequence> seqs;
  // Sequence fetta1 shows frame 0, fetta2 frame 1 and fetta3 frame 2, so one face image of three
  // frames serves all three slices.
  for (int k = 1; k <= 3; ++k) seqs.push_back({"fetta" + std::to_string(k), {k - 1}, 1000, 1, false});
  for (int k = 1; k <= 3; ++k) {
    auto slice = d.newGroup(totem.get());
    auto se = std::make_shared<PiramideFetta>();
    se->k = k;
    se->game_ = &game;
    se->room_ = room;
    se->totem_ = totem;
    slice->ext = se;
    for (int f = 0; f < 3; ++f) {
      const std::string letter(1, kPiramideLetters[f]);
      auto face = game.imgLoader.newSprite(kPiramideDir + id + letter + ".png", 3, kPiramideFrameW,
                                           kPiramideFrameH, kPiramideSheet, kPiramideSheet,
                                           "fetta" + std::to_string(k), slice.get(), seqs);
      // Slices 1, 2 and 3 sit at y -48, 0 and 48, one frame height apart.
      face->y = -96 + kPiramideFrameH * static_cast<float>(k);
      face->vars["facciaId"] = letter;
      // Each new face goes behind the earlier ones, which leaves A in front, matching the initial
      // currentFaccia of 1.
      slice->toBack(face.get());
      if (f > 0) piramideSetCorners(*face, piramideFolded(k));
      se->facce[static_cast<std::size_t>(f)] = face;
    }
    // The button's closure holds the slice weakly; if the slice is gone, fetta returns null and
    // the press does nothing.
    std::weak_ptr<eng::Group> weak = slice;
    game.uiKit.createButton(
        slice,
        [weak](const Json&) {
          if (auto* s = fetta(weak.lock())) s->muovi();
        },
        true);
    ext->fetteGrps.push_back(slice);
  }
  // Start on A, C, B without a sound.
  fetta(ext->fetteGrps[2])->muovi();
  // Two turns take the middle slice from face 1 through 2 to 3, which is C. The second turn
  // cancels the tweens of the first.
  fetta(ext->fetteGrps[1])->muovi();
  fetta(ext->fetteGrps[1])->muovi();
  return totem;
}

// Folds the current face away while the next one unfolds to zero offsets. Sound plays only if the
// totem still exists and its soundOn is set, so the turns made during construction are silent.
void PiramideFetta::muovi() {
  if (!game_) return;
  auto& tr = game_->engine.transitions;
  auto* p = piramide(totem_.lock());
  if (p && p->soundOn) {
    auto& snd = game_->soundMng;
    if (auto* r = snd.effect("rotola")) {
      r->forceFree();
      r->play();
    }
    if (auto* i = snd.effect("incastro")) i->play(0.5f);
    if (auto* r = snd.effect("rotola")) r->fadeOut(1000);
  }
  auto& cur = facce[static_cast<std::size_t>(currentFaccia - 1)];
  // Faces count from 1 and wrap: 1 gives 2, 2 gives 3, 3 gives 1. The array index is one less.
  const int nextFaccia = currentFaccia % 3 + 1;
  auto& next = facce[static_cast<std::size_t>(nextFaccia - 1)];
  // A quick second turn finds the corners of the first still moving: they start over from here.
  tr.cancel(cur.get());
  tr.cancel(next.get());
  if (auto* slice = cur->parent()) slice->toFront(cur.get());
  tr.to(cur, piramideCornersTo(piramideFolded(k)));
  const float kf = static_cast<float>(k);
  // The incoming face starts from a skewed shape that depends on the slice: for k = 2 the offsets
  // are 20, 100, -15 and -20.
  piramideSetCorners(*next, {10 * kf, 20 + 40 * kf, -30 / kf, -10 * kf});
  tr.to(next, piramideCornersTo({0, 0, 0, 0}));
  // The count moves on at once, not when the tweens end, so a quick second call starts from the
  // face now coming in.
  currentFaccia = nextFaccia;
}

std::shared_ptr<eng::Group> makeManoSeppia(Runtime& game, float x, float y, eng::Group& group) {
  auto g = game.engine.display.newGroup(&group);
  g->x = x;
  g->y = y;
  auto ext = std::make_shared<ManoSeppia>();
  ext->game_ = &game;
  ext->self_ = g;
  ext->tentacolo =
      game.imgLoader.createNewImage("lib/img/scenes/tarnholm/citta/wantedTentacolo.png", -60, 10, g.get());
  ext->braccio =
      game.imgLoader.createNewImage("lib/img/scenes/tarnholm/citta/wantedBraccio.png", 0, 0, g.get());
  g->ext = ext;
  return g;
}

// Brings the tentacle back to rotation 0 before it swings, since the cancelled tween may have left
// it at any angle. The whole hand pulses in scale at the same time.
void ManoSeppia::moved() {
  auto g = self_.lock();
  if (!g || !game_ || !tentacolo) return;
  auto& tr = game_->engine.transitions;
  tr.cancel(tentacolo.get());
  auto back = props::tween({{"rotation", 0}}, 100);
  std::weak_ptr<eng::Image> weak = tentacolo;
  back.onComplete = [gg = game_, weak] {
    if (auto t = weak.lock()) props::start(*gg, t, props::swing({{"rotation", 10}}, 200, 1));
  };
  tr.to(tentacolo, std::move(back));
  tr.cancel(g.get());
  props::start(*game_, g, props::swing({{"xScale", 1.05f}, {"yScale", 1.05f}}, 500, 1));
}

std::shared_ptr<SmartSprite> makeDado(Runtime& game, float x, float y, eng::Group& group) {
  auto s = game.imgLoader.newSmartSprite("dadi.png", "f1", &group, x, y);
  if (!s) return s;
  s->setAnchorY(0.5f);
  auto ext = std::make_shared<Dado>();
  ext->game_ = &game;
  ext->self_ = s;
  s->ext = ext;
  return s;
}

// Shows sequence "f" plus the face during the flight and "r" plus the face on landing, so face 4
// uses f4 and then r4.
void Dado::lancia(int face, int direction) {
  auto s = self_.lock();
  if (!s || !game_) return;
  auto& tr = game_->engine.transitions;
  const std::string f = std::to_string(face);
  s->call("f" + f);
  showResult = "r" + f;
  if (!s->layers.empty() && s->layers.front()) {
    auto& l = s->layers.front();
    l->corners.y1 = 20;
    l->corners.y2 = l->corners.y3 = l->corners.y4 = 10;
    tr.to(l, props::tween({{"path.y1", 0}, {"path.y2", 0}, {"path.y3", 0}, {"path.y4", 0}}, 400));
  }
  // The rotation target lies between 1001 and 1360, which gives several full turns and a random
  // final angle.
  auto fly = props::tween({{"rotation", 1000.0f + static_cast<float>(props::rnd(*game_, 1, 360))},
                           {"x", s->x + 370.0f * static_cast<float>(direction)}},
                          50 * speed);
  std::weak_ptr<SmartSprite> weak = s;
  // The raw this is used only once the sprite has locked, because the sprite's ext keeps this Dado
  // alive. showResult is read on landing, not copied at the throw.
  fly.onComplete = [this, weak] {
    if (auto d = weak.lock()) d->call(showResult);
  };
  tr.to(s, std::move(fly));
}

}  // namespace vg
