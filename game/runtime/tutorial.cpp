/*
 * Builds the overlays that explain a control and, for touch players, a hand that acts out the
 * drag. A static table gives each overlay its texts, action and picture; show looks up the row,
 * asks deviceHint for the wording and fades the group in. The overlay carries its own `nascondi`
 * method, so a holder of the group can fade it out without knowing this class. The hand runs as a
 * chain of sequence callbacks and tweens, which stops when reset replaces the token alive_.
 */
#include "game/runtime/tutorial.hpp"

#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/context.hpp"

namespace vg {

namespace {

constexpr double kTutorialHideDelayMs = 500;
constexpr int kTutorialHandCycles = 6;
constexpr float kTutorialHandReach = 50;

// One overlay: its label, and per input the hint (a text id, or the key / button of an action).
struct TutorialRow {
  // Matched exactly by tutorialRow; the names move and run also select special branches in
  // deviceHint, so renaming them here alone changes their hints.
  const char* name;
  TextId label;
  TextId touchText;       // 0: no touch hint
  const char* action;     // the key (keyboard) and button (controller) named; "" for none
  TextId keyboardText;    // used instead of the action's key when not 0
  TextId controllerText;  // used instead of the action's button when not 0
  const char* picture;    // button icon, "" for none
};

// A text id wins over the action: `convarsazione` shows text 710 on a keyboard, but the button
// bound to "ee" on a controller, since its controllerText is 0.
constexpr TutorialRow kTutorialRows[] = {
    {"move", 701, 702, "", 0, 703, ""},
    {"run", 701, 702, "leftShift", 0, 703, ""},
    {"interact", 704, 0, "ee", 0, 0, "button_e.png"},
    {"inventory", 705, 0, "ii", 0, 0, "button_i.png"},
    {"specchio", 706, 0, "ff", 0, 0, "button_f.png"},
    {"history", 707, 0, "hh", 0, 0, "button_h.png"},
    {"convarsazione", 708, 709, "ee", 710, 0, ""},
    {"oggetto", 711, 0, "ee", 0, 0, "button_e.png"},
};

// The pointer refers to the static table, so it stays valid and must not be freed; null means an
// unknown name.
const TutorialRow* tutorialRow(const std::string& name) {
  for (const auto& r : kTutorialRows)
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace

Tutorial::Tutorial(Runtime& game) : game_(game) {}

const std::vector<std::string>& Tutorial::names() {
  // Filled once, on the first call, from the table, so a new row shows up here without further
  // work.
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> v;
    for (const auto& r : kTutorialRows) v.emplace_back(r.name);
    return v;
  }();
  return kNames;
}

std::string Tutorial::deviceHint(const std::string& name) const {
  const TutorialRow* row = tutorialRow(name);
  if (!row) return "";
  const auto& util = game_.util;
  const auto& txt = game_.txtMng;
  const std::string action = row->action;
  const bool isMove = name == "move" || name == "run";
  auto key = [&](const char* a) { return upperCase(keyFor(util.dftKeyboard, a)); };
  auto button = [&](const std::string& a) {
    const auto& s = game_.gameProgress.settings;
    // The player's own binding comes first; a missing or non-object config, a missing action or a
    // value that is not a string falls back to the default map.
    const Json* cfg = s.contains("controllerConfig") ? &s["controllerConfig"] : nullptr;
    std::string input = cfg && cfg->is_object() && cfg->contains(a) && (*cfg)[a].is_string()
                            ? (*cfg)[a].get<std::string>()
                            : inputFor(game_.controllerAdapter.dftMap, a);
    return game_.controllerAdapter.getNomeBottone(input);
  };
  // The controller is tested before the keyboard, so it decides the wording when both flags are
  // set.
  if (util.isController) {
    if (isMove) {
      std::string hint = txt.getStory(row->controllerText);
      if (name == "run") hint += "\n" + txt.getStory(6112) + ": " + button(action);
      return hint;
    }
    return row->controllerText ? txt.getStory(row->controllerText) : button(action);
  }
  if (util.isWindows) {
    if (isMove) {
      // Walking has four keys, which one action field cannot hold, so they are joined here; `run`
      // adds a second line with its own key.
      std::string hint = key("ww") + "/" + key("aa") + "/" + key("ss") + "/" + key("dd");
      if (name == "run") hint += "\n" + txt.getStory(6112) + ": " + key("leftShift");
      return hint;
    }
    return row->keyboardText ? txt.getStory(row->keyboardText) : key(row->action);
  }
  // An overlay without a touch text gives an empty hint, and show then ends its line after the
  // colon.
  return row->touchText ? txt.getStory(row->touchText) : "";
}

std::shared_ptr<eng::Group> Tutorial::show(const std::string& name, eng::Group& parent) {
  const TutorialRow* row = tutorialRow(name);
  if (!row) {
    game_.util.print("tutorial: no overlay called " + name);
    return nullptr;
  }
  auto& display = game_.engine.display;
  auto& ui = game_.uiKit;
  auto& util = game_.util;
  const auto& txt = game_.txtMng;
  const auto& m = display.metrics;
  const float cx = m.centerX(), cy = m.centerY();

  auto overlay = display.newGroup(&parent);
  overlay->name = "tutorial." + name;
  game_.imgLoader.createNewImage("lib/img/oggetti/buio3.png", cx, cy + 10, overlay.get());
  auto heading = ui.createResizedLabel(overlay.get(), txt.getStory(700), cx, cy - 10, "center", 15, {}, 200);
  heading->fill = eng::Paint::solid({1, 0.75f, 0.6f, 1});
  const std::string text = txt.getStory(row->label) + ": " + deviceHint(name);
  auto line = ui.createResizedLabel(overlay.get(), text, cx, heading->y + 20, "center", 12, {}, 200);
  line->name = "line";
  // The hint also goes into the conversation list, but only for keyboard or controller and while a
  // room exists; touch hints are not recorded.
  if ((util.isWindows || util.isController) && game_.baseSceneHelper.room())
    game_.gameProgress.conversations.push_back(
        {{"id", txt.getStory(700) + ":"}, {"text", text}, {"col", Json::array({0.6, 0.6, 0.6})}});
  if (*row->picture) {
    const std::string path = "lib/img/GUI/" + util.currentEpisode + "/" + row->picture;
    // The picture is created at y 0 and placed afterwards, 20 below the text's height; when the
    // image cannot be made, the overlay simply goes without it.
    if (auto pic = game_.imgLoader.createNewImage(path, line->x, 0, overlay.get())) {
      pic->xScale = pic->yScale = 0.2f;
      pic->y = line->y + line->height + 20;
      pic->name = "picture";
    }
  }
  // Only the touch form of `move` gets the hand, because it mimes dragging a finger.
  if (name == "move" && !util.isWindows && !util.isController) startHand(*overlay, cx, cy - 10);

  // The method is stored in the overlay itself, so a strong pointer in it would keep the overlay
  // alive for good.
  std::weak_ptr<eng::Group> weak = overlay;
  overlay->methods["nascondi"] = [this, weak](eng::MethodCall& c) -> Json {
    std::optional<double> delay;
    if (c.args.is_array() && !c.args.empty() && c.args[0].is_number()) delay = c.args[0].get<double>();
    nascondi(weak.lock(), delay);
    return nullptr;
  };
  overlay->alpha = 0;
  eng::TweenParams p;
  p.set("alpha", 1);
  game_.engine.transitions.to(overlay, std::move(p));
  return overlay;
}

void Tutorial::nascondi(const std::shared_ptr<eng::Group>& overlay, std::optional<double> delay) {
  if (!overlay || overlay->isRemoved()) return;
  eng::TweenParams p;
  p.set("alpha", 0);
  // A delay of 0 is kept and starts the fade at once; only a missing value becomes 500.
  p.delay = delay.value_or(kTutorialHideDelayMs);
  game_.engine.transitions.to(overlay, std::move(p));
}

// Dropping the old token expires the weak copies held by pending hand steps, so each returns at
// its next check; overlays shown later use the new token.
void Tutorial::reset() { alive_ = std::make_shared<char>(); }

void Tutorial::startHand(eng::Group& overlay, float cx, float y) {
  auto hand = game_.imgLoader.newSmartSprite("manoTutorial.png", "su", &overlay, cx, y);
  if (!hand) return;
  hand->name = "hand";
  hand->vars["cycles"] = 0;
  handCycle(hand, cx, 1);
}

// One press, drag and release of the hand; every step holds the hand and the room weakly.
void Tutorial::handCycle(const std::weak_ptr<eng::DisplayObject>& weakHand, float cx, int n) {
  std::weak_ptr<char> alive = alive_;
  // Gives the hand only while the token is current and the sprite exists and is still displayed;
  // each later step asks again, because the room may close between two of them.
  auto live = [alive, weakHand]() -> std::shared_ptr<SmartSprite> {
    auto h = std::dynamic_pointer_cast<SmartSprite>(weakHand.lock());
    return alive.expired() || !h || h->isRemoved() ? nullptr : h;
  };
  auto hand = live();
  // Cycles count from 1, so the call with n = 7 ends the chain after six; the drags and returns
  // alone take 6 × (1500 + 500) = 12000 ms.
  if (!hand || n > kTutorialHandCycles) return;
  // The order is `giu`, then the drag 50 to the right, then `su`, then the slide back to cx, after
  // which the next cycle starts.
  hand->callBack = [this, live, cx, n] {
    auto h = live();
    if (!h) return;
    h->callBack = {};
    h->playSeqForced("muovi");
    eng::TweenParams drag;
    drag.set("x", cx + kTutorialHandReach);
    drag.time = 1500;
    drag.onComplete = [this, live, cx, n] {
      auto h2 = live();
      if (!h2) return;
      h2->callBack = [this, live, cx, n] {
        auto h3 = live();
        if (!h3) return;
        h3->callBack = {};
        eng::TweenParams back;
        back.set("x", cx);
        back.time = 500;
        back.onComplete = [this, live, cx, n] {
          auto h4 = live();
          if (!h4) return;
          // Holds the number of finished cycles: 0 from startHand, 6 at the end.
          h4->vars["cycles"] = n;
          handCycle(h4, cx, n + 1);
        };
        game_.engine.transitions.to(h3, std::move(back));
      };
      h2->playSeqForced("su");
    };
    game_.engine.transitions.to(h, std::move(drag));
  };
  hand->playSeqForced("giu");
}

}  // namespace vg
