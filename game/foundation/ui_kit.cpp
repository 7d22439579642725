/*
 * Equips display objects with touch behaviour and builds the small widgets that use it. Listeners
 * keep their state in the object's own vars and call hooks by name from its methods, so other code
 * can change flags, bounds or hooks between two touch events. For buttons and drag handles, Began
 * takes the focus and sets isFocused, and the later phases act only while that flag is set. The
 * listeners hold their objects weakly but capture the kit itself, which must therefore outlive the
 * touches they handle.
 */
#include "game/foundation/ui_kit.hpp"

#include <algorithm>
#include <cmath>

#include "game/foundation/context.hpp"

namespace vg {

// --- field helpers ---

bool objFlag(const eng::DisplayObject& o, std::string_view name) {
  auto it = o.vars.find(name);
  // A missing field or one of another type reads as false, so a flag stored as the number 1 is not
  // set.
  return it != o.vars.end() && it->is_boolean() && it->get<bool>();
}

void setObjFlag(eng::DisplayObject& o, std::string_view name, bool v) { o.vars[std::string(name)] = v; }

std::optional<float> objNumber(const eng::DisplayObject& o, std::string_view name) {
  auto it = o.vars.find(name);
  if (it == o.vars.end() || !it->is_number()) return std::nullopt;
  return it->get<float>();
}

void setHook(eng::DisplayObject& o, std::string name, std::function<void()> fn) {
  // An empty function removes the hook, so callers can clear one without touching methods.
  if (!fn) {
    o.methods.erase(name);
    return;
  }
  o.methods[std::move(name)] = [f = std::move(fn)](eng::MethodCall&) -> Json {
    f();
    return nullptr;
  };
}

bool callIfPresent(eng::DisplayObject& o, std::string_view name, Json args) {
  auto it = o.methods.find(name);
  // An entry holding an empty function counts as absent. The hook's own result is dropped; true
  // only says that it ran.
  if (it == o.methods.end() || !it->second) return false;
  // Copy: the hook may replace itself while it runs.
  auto fn = it->second;
  eng::MethodCall c;
  c.args = std::move(args);
  fn(c);
  return true;
}

void setAction(eng::DisplayObject& o, Action a) {
  if (!a) {
    o.methods.erase("cbAction");
    return;
  }
  o.methods["cbAction"] = [f = std::move(a)](eng::MethodCall& c) -> Json {
    // A caller that passes no arguments still gives the action an empty object, so it can look up
    // fields.
    f(c.args.empty() ? Json::object() : c.args[0]);
    return nullptr;
  };
}

bool hasAction(const eng::DisplayObject& o) {
  auto it = o.methods.find("cbAction");
  return it != o.methods.end() && it->second;
}

void runAction(eng::DisplayObject& o, const Json& event) {
  // The disabled and paused flags are not looked at here; the button's touch listener tests them,
  // and any other caller must do so itself.
  callIfPresent(o, "cbAction", Json::array({event}));
}

Json touchRecord(const eng::TouchEvent& e) {
  return Json{{"phase", eng::phaseName(e.phase)},
              {"id", e.id},
              {"x", e.x},
              {"y", e.y},
              {"xStart", e.xStart},
              {"yStart", e.yStart}};
}

eng::Paint gradientPaint(eng::Color from, eng::Color to, eng::Paint::Direction direction) {
  eng::Paint p;
  p.type = eng::Paint::Type::Gradient;
  p.color = from;
  p.color2 = to;
  p.direction = direction;
  return p;
}

namespace {

// Text length in UTF-8 characters (continuation bytes are not counted).
std::size_t uiKitUtf8Length(const std::string& s) {
  std::size_t n = 0;
  // For example "é" is the bytes C3 A9; A9 & C0 gives 80, so only C3 is counted.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void uiKitInsert(eng::Display& display, eng::Group* group, const eng::ObjPtr& o) {
  (group ? *group : display.stage()).insert(o);
}

constexpr float kUiKitMinFontSize = 6;
constexpr float kUiKitPressCancelPx = 20;
constexpr double kUiKitRepeatGuardMs = 500;
constexpr double kUiKitFeedbackMs = 250;

}  // namespace

UiKit::UiKit(Foundation& game) : game_(game) {}

UiKit::~UiKit() {
  // The stage refers to the toast as well, so dropping the kit's pointer alone would leave it on
  // screen.
  if (toast_) toast_->removeSelf();
}

float UiKit::autoFontSize(const std::string& text) {
  // 45 characters give 16 - 4.5 = 11.5, rounded to 12; 200 would give -4 and are raised to 6.
  float size = std::round(16.0f - static_cast<float>(uiKitUtf8Length(text)) / 10.0f);
  // Long texts would reach 0 and below, which no font can show.
  return std::max(kUiKitMinFontSize, size);
}

std::shared_ptr<eng::Text> UiKit::createResizedLabel(eng::Group* group, std::optional<std::string> text,
                                                     float x, float y, std::string align,
                                                     std::optional<float> fontSize, Action onTap, float width,
                                                     float height, std::string font) {
  TextOpts o;
  o.text = text.value_or("");
  o.x = x;
  o.y = y;
  o.align = std::move(align);
  o.width = width;
  o.height = height;
  if (!font.empty()) o.font = std::move(font);
  o.fontSize = fontSize ? *fontSize : autoFontSize(o.text);
  if (o.fontSize <= 0) o.fontSize = kUiKitMinFontSize;
  auto label = game_.utilText.createLabel(group, o);
  // Anchoring at the top edge makes y the top of the label, so longer text grows downwards.
  label->anchorY = 0;
  if (onTap) createButton(label, std::move(onTap));
  return label;
}

void UiKit::feedback(eng::DisplayObject& obj, bool began, bool noFeedback) {
  if (!noFeedback && !objFlag(obj, "disabled")) {
    auto& tr = game_.engine.transitions;
    // A quick tap starts the release while the press tween may still run; without the cancel both
    // would drive the scale.
    tr.cancel(&obj);
    float from = began ? 1.0f : 1.1f, to = began ? 1.1f : 1.0f;
    obj.xScale = obj.yScale = from;
    eng::TweenParams p;
    p.set("xScale", to).set("yScale", to);
    p.time = kUiKitFeedbackMs;
    tr.to(obj.shared_from_this(), std::move(p));
  }
  // The custom hooks run even for a disabled button or one without feedback, which lose only the
  // scaling.
  callIfPresent(obj, began ? "onCustomTouchBegan" : "onCustomTouchEnded");
}

void UiKit::createButton(const eng::ObjPtr& obj, Action action, bool noFeedback) {
  if (!obj) return;
  setAction(*obj, std::move(action));
  // The object owns these lambdas, so a strong pointer in them would keep it alive for ever.
  eng::ObjWeak weak = obj;
  obj->methods["onTouchBegan"] = [this, weak, noFeedback](eng::MethodCall&) -> Json {
    if (auto o = weak.lock()) feedback(*o, true, noFeedback);
    return nullptr;
  };
  obj->methods["onTouchEnded"] = [this, weak, noFeedback](eng::MethodCall&) -> Json {
    if (auto o = weak.lock()) feedback(*o, false, noFeedback);
    return nullptr;
  };
  obj->touchListener = [this, weak](eng::TouchEvent& e) -> bool {
    auto o = weak.lock();
    if (!o) return true;
    auto& ev = game_.engine.events;
    // Handled ahead of the paused test, so that a button paused during a press still gives up its
    // focus.
    if (e.phase == eng::TouchPhase::Cancelled) {
      if (objFlag(*o, "isFocused")) {
        callIfPresent(*o, "onTouchEnded");
        ev.setFocus(nullptr, e.id);
      }
      setObjFlag(*o, "isFocused", false);
      setObjFlag(*o, "isPressed", false);
      return false;
    }
    // Either flag makes the button swallow the touch without reacting. A disabled button, by
    // contrast, goes through the whole press and only its action is withheld.
    if (objFlag(*o, "paused") || objFlag(*o, "sospendiAzione")) return true;
    if (e.phase == eng::TouchPhase::Began) {
      callIfPresent(*o, "onTouchBegan");
      ev.setFocus(o, e.id);
      setObjFlag(*o, "isFocused", true);
      setObjFlag(*o, "isPressed", true);
      callIfPresent(*o, "onPressing");
    } else if (objFlag(*o, "isFocused")) {
      if (e.phase == eng::TouchPhase::Moved) {
        // Each axis is tested alone and exactly 20 still counts as a press: a move of 15 by 18
        // keeps it, 21 by 0 ends it. With isFocused cleared, the later Ended finds nothing to do
        // and the action does not run.
        if (std::abs(e.x - e.xStart) > kUiKitPressCancelPx ||
            std::abs(e.y - e.yStart) > kUiKitPressCancelPx) {
          callIfPresent(*o, "onTouchEnded");
          ev.setFocus(nullptr, e.id);
          setObjFlag(*o, "isFocused", false);
          setObjFlag(*o, "isPressed", false);
        }
      } else if (e.phase == eng::TouchPhase::Ended) {
        callIfPresent(*o, "onTouchEnded");
        ev.setFocus(nullptr, e.id);
        setObjFlag(*o, "isFocused", false);
        // The release hook has run and the focus is free before the action starts, so an action
        // that opens a panel does not leave the touch bound to this button. The locked pointer
        // keeps the object alive even if the action removes it.
        if (hasAction(*o) && !objFlag(*o, "disabled")) {
          if (!objFlag(*o, "noClickPause")) {
            // Set before the action runs, so a second tap within the 500 ms is swallowed by the
            // paused test above. The timer clears the flag whether or not other code has set it
            // meanwhile.
            setObjFlag(*o, "paused", true);
            game_.util.makeTimer(
                kUiKitRepeatGuardMs,
                [weak] {
                  if (auto b = weak.lock()) setObjFlag(*b, "paused", false);
                },
                1, weak);
          }
          runAction(*o, touchRecord(e));
        }
        // Cleared only now, so the action can still see isPressed as true.
        setObjFlag(*o, "isPressed", false);
      }
    }
    return true;
  };
}

std::shared_ptr<eng::RectShape> UiKit::makeBlocker(eng::Group& group) {
  const auto& m = game_.engine.display.metrics;
  auto blocker =
      game_.engine.display.newRect(&group, m.centerX(), m.centerY(), m.actualWidth + 100, m.actualHeight);
  blocker->fill = eng::Paint::solid({0, 0, 0, 0.9f});
  blocker->name = "actionsBlocker";
  // The group holds the blocker and the blocker holds this listener; a strong pointer back would
  // close a cycle.
  std::weak_ptr<eng::Group> weakGroup = std::static_pointer_cast<eng::Group>(group.shared_from_this());
  blocker->touchListener = [weakGroup](eng::TouchEvent& e) -> bool {
    auto g = weakGroup.lock();
    if (!g) return true;
    // Looked up at each touch, so the group may gain, change or lose the method after the blocker
    // was made.
    auto it = g->methods.find("actionsBlockerAction");
    if (it == g->methods.end() || !it->second) return true;
    auto fn = it->second;
    eng::MethodCall c;
    c.args = Json::array({touchRecord(e)});
    Json r = fn(c);
    // Only an explicit false lets the touch through; null or any other result swallows it.
    return !r.is_boolean() || r.get<bool>();
  };
  blocker->tapListener = [](eng::TapEvent&) { return true; };
  return blocker;
}

std::shared_ptr<eng::RectShape> UiKit::disableTapping(eng::Group& group) { return makeBlocker(group); }

eng::ObjPtr UiKit::actionsBlocker(const eng::Group& group) {
  const auto& ch = group.children();
  // Searching from the end finds the latest of several blockers first.
  for (auto it = ch.rbegin(); it != ch.rend(); ++it)
    if ((*it)->name == "actionsBlocker") return *it;
  return nullptr;
}

std::shared_ptr<FramedBox> UiKit::creaBg(eng::Group& group, float x, float y, float w, float h) {
  // The blocker goes in before the box, which therefore lies above it.
  auto blocker = makeBlocker(group);
  auto box = std::make_shared<FramedBox>(w, h);
  box->x = x;
  box->y = y;
  box->fill = eng::Paint::solid({0, 0, 0, 1});
  box->stroke = eng::Paint::solid({0.5f, 0.5f, 0.5f, 1});
  box->strokeWidth = 2;
  box->actionsBlocker = blocker;
  group.insert(box);
  return box;
}

void UiKit::createDragger(const eng::ObjPtr& handle, const eng::ObjPtr& toDrag, float minX, float maxX,
                          float minY, float maxY, std::optional<float> goalX, std::optional<float> goalY,
                          std::function<void()> onDragOver) {
  if (!handle || !toDrag) return;
  // Bounds and goals are stored on the handle and read again at every move, so they can be changed
  // during a drag. A goal or hook not given leaves the one from an earlier call in place.
  auto& v = handle->vars;
  v["dragMinX"] = minX;
  v["dragMaxX"] = maxX;
  v["dragMinY"] = minY;
  v["dragMaxY"] = maxY;
  if (goalX) v["dragGoalX"] = *goalX;
  if (goalY) v["dragGoalY"] = *goalY;
  if (onDragOver) setHook(*handle, "onDragOver", std::move(onDragOver));
  eng::ObjWeak weakHandle = handle, weakDrag = toDrag;
  handle->touchListener = [this, weakHandle, weakDrag](eng::TouchEvent& e) -> bool {
    auto h = weakHandle.lock();
    auto d = weakDrag.lock();
    if (!h || !d || objFlag(*h, "paused")) return true;
    auto& ev = game_.engine.events;
    auto& v = h->vars;
    if (e.phase == eng::TouchPhase::Began) {
      callIfPresent(*h, "onTouchBegan", Json::array({touchRecord(e)}));
      ev.setFocus(h, e.id);
      setObjFlag(*h, "isFocused", true);
      // Moves are measured from this start position and not added up: an object starting at 100
      // with the finger going from 40 to 55 lands at 115, however many events lie between.
      v["startMoveX"] = d->x;
      v["startMoveY"] = d->y;
      setObjFlag(*h, "xDirWon", false);
    } else if (objFlag(*h, "isFocused")) {
      if (e.phase == eng::TouchPhase::Moved) {
        callIfPresent(*h, "onDragging", Json::array({touchRecord(e)}));
        float sx = objNumber(*h, "startMoveX").value_or(d->x),
              sy = objNumber(*h, "startMoveY").value_or(d->y);
        float dx = e.x - e.xStart, dy = e.y - e.yStart;
        float cx = sx + dx, cy = sy + dy;
        if (objFlag(*h, "isSingleDirMode")) {
          // Only x moves while the horizontal offset is the larger. Once it is not, ties included,
          // xDirWon is set and only y moves until the next Began, with x going back to its start.
          if (!objFlag(*h, "xDirWon") && std::abs(dx) > std::abs(dy)) {
            cy = sy;
          } else {
            setObjFlag(*h, "xDirWon", true);
            cx = sx;
          }
        }
        auto inside = [&](float c, const char* lo, const char* hi) {
          auto a = objNumber(*h, lo), b = objNumber(*h, hi);
          // A missing bound leaves that side open. A position outside is ignored and not clamped:
          // with a maximum of 200, a jump from 195 to 210 leaves the object at 195.
          return (!a || c > *a) && (!b || c < *b);
        };
        if (inside(cx, "dragMinX", "dragMaxX")) d->x = cx;
        if (inside(cy, "dragMinY", "dragMaxY")) d->y = cy;
        // The goal is compared with the wanted position, so it can be reached even where the
        // bounds hold the object back. The hook fires on every move within 10 of a goal, and twice
        // when both axes match, so it must stand repeated calls.
        if (auto gx = objNumber(*h, "dragGoalX"); gx && std::abs(cx - *gx) < 10)
          callIfPresent(*h, "onDragOver");
        if (auto gy = objNumber(*h, "dragGoalY"); gy && std::abs(cy - *gy) < 10)
          callIfPresent(*h, "onDragOver");
      } else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
        ev.setFocus(nullptr, e.id);
        setObjFlag(*h, "isFocused", false);
        // A cancelled drag ends without onDropped; the object stays where it was last moved.
        if (e.phase == eng::TouchPhase::Ended) callIfPresent(*h, "onDropped", Json::array({touchRecord(e)}));
      }
    }
    return true;
  };
}

void UiKit::makeToast(const std::string& title, const std::string& text) {
  const auto& m = game_.engine.display.metrics;
  // Built once and then reused; later calls only change the texts, so the width and label
  // positions stay those of the first toast.
  if (!toast_) {
    toast_ = game_.engine.display.newGroup(&game_.engine.display.stage());
    creaBg(*toast_, m.centerX(), m.centerY(), std::min(400.0f, m.actualWidth) - 20, 90);
    // The box is 90 high, so its top lies 45 above the centre; the title starts 10 below that
    // edge.
    auto t = createResizedLabel(toast_.get(), title, m.centerX(), m.centerY() - 45 + 10, "center", 12);
    t->fill = eng::Paint::solid({1, 0.75f, 0.6f, 1});
    auto body = createResizedLabel(toast_.get(), text, m.centerX(), t->y + t->height + 15, "center", 12);
    toastTitle_ = t;
    toastText_ = body;
  }
  if (auto t = toastTitle_.lock()) t->setText(title);
  if (auto t = toastText_.lock()) t->setText(text);
  toast_->alpha = 1;
  // Raises the toast above whatever was put on the stage since it was last shown.
  if (auto* p = toast_->parent()) p->toFront(toast_.get());
}

void UiKit::hideToast() {
  if (toast_) toast_->alpha = 0;
}

std::shared_ptr<eng::Text> UiKit::exitPuzzleButton(eng::Group* group, Action onTap) {
  const auto& m = game_.engine.display.metrics;
  return createResizedLabel(group, game_.txtMng.getStory(233), m.centerX(), m.centerY() + 75, "center", 12,
                            std::move(onTap));
}

std::shared_ptr<LifeBar> UiKit::createLifeBar(eng::Group* group, float x, float y, float anchorX,
                                              eng::Color colour, float divisor) {
  // The divisor darkens the far end of the gradient, where 0.8 becomes 0.4 with 2; zero would
  // divide by zero.
  if (divisor == 0) divisor = 2;
  auto bg = std::make_shared<eng::RectShape>(100, 8);
  bg->x = x;
  bg->y = y;
  bg->anchorX = anchorX;
  bg->fill = gradientPaint({0.8f, 0, 0, 1}, {0.5f, 0, 0, 1}, eng::Paint::Direction::Left);
  bg->stroke = eng::Paint::solid({1, 0.75f, 0.6f, 0.8f});
  bg->strokeWidth = 1;
  uiKitInsert(game_.engine.display, group, bg);

  auto fg = std::make_shared<LifeBar>(100, 8);
  fg->x = x;
  fg->y = y;
  fg->anchorX = anchorX;
  fg->fill = gradientPaint({colour.r, colour.g, colour.b, 1},
                           {colour.r / divisor, colour.g / divisor, colour.b / divisor, 1},
                           eng::Paint::Direction::Left);
  fg->bg = bg;
  // Inserted after the background so that it covers it. Both share x and anchorX, so a narrower
  // foreground shrinks towards the anchor: with anchorX 0 the left edges stay aligned.
  uiKitInsert(game_.engine.display, group, fg);
  return fg;
}

int UiKit::getOsShiftText() const { return game_.util.isIos ? 5 : 0; }

}  // namespace vg
