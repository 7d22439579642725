// The UI kit: buttons, touch blockers, framed boxes, drag handles, the toast, the close label
// of close-ups and the small bar. Each decorates a display object and returns it.
//
// Button and drag-handle fields live on the object itself, so panels and rooms set them by name:
//   flags in `vars`:  disabled, paused, noClickPause, sospendiAzione, isFocused, isPressed,
//                     suppressCbAction (keyboard selector), and the drag fields dragMinX..dragGoalY,
//                     isSingleDirMode, startMoveX, startMoveY, xDirWon
//   hooks in `methods`: cbAction (args[0]: the event record), onPressing, onCustomTouchBegan,
//                     onCustomTouchEnded, onTouchBegan, onTouchEnded; drag: onDragging, onDropped,
//                     onDragOver
// A touch event record is {phase, id, x, y, xStart, yStart}; the keyboard selector passes {"selector": true}.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"

namespace vg {

class Foundation;
using eng::Json;

// An action of a button: called with the event record.
using Action = std::function<void(const Json& event)>;

// Field helpers over vars and methods.
bool objFlag(const eng::DisplayObject& o, std::string_view name);
void setObjFlag(eng::DisplayObject& o, std::string_view name, bool v);
// A number in vars, or nothing when absent or not a number.
std::optional<float> objNumber(const eng::DisplayObject& o, std::string_view name);
// Installs a hook taking no arguments as a method.
void setHook(eng::DisplayObject& o, std::string name, std::function<void()> fn);
// Calls a method when present; false when there is none.
bool callIfPresent(eng::DisplayObject& o, std::string_view name, Json args = Json::array());
void setAction(eng::DisplayObject& o, Action a);
bool hasAction(const eng::DisplayObject& o);
void runAction(eng::DisplayObject& o, const Json& event);
Json touchRecord(const eng::TouchEvent& e);
// A two-colour gradient fill running towards direction.
eng::Paint gradientPaint(eng::Color from, eng::Color to, eng::Paint::Direction direction);

// The foreground of a life bar; its background lies just below it.
class LifeBar : public eng::RectShape {
 public:
  LifeBar(float w, float h) : eng::RectShape(w, h) {}
  std::weak_ptr<eng::RectShape> bg;
};

// A framed box and the touch blocker under it.
class FramedBox : public eng::RectShape {
 public:
  FramedBox(float w, float h) : eng::RectShape(w, h) {}
  std::weak_ptr<eng::RectShape> actionsBlocker;
};

class UiKit {
 public:
  explicit UiKit(Foundation& game);
  ~UiKit();

  // A label with its top at y; without a font size, 16 minus a tenth of the text's characters.
  // With onTap it becomes a button with feedback.
  std::shared_ptr<eng::Text> createResizedLabel(eng::Group* group, std::optional<std::string> text, float x,
                                                float y, std::string align = "left",
                                                std::optional<float> fontSize = std::nullopt,
                                                Action onTap = {}, float width = 0, float height = 0,
                                                std::string font = {});
  // Makes obj a button: the action, the touch listener, press/release feedback (scale 1 <-> 1.1).
  void createButton(const eng::ObjPtr& obj, Action action, bool noFeedback = false);
  // A full-screen dark rectangle on top of group that swallows every touch. The group may bring its
  // own "actionsBlockerAction" method (args[0]: the touch record; a false result lets the touch through).
  std::shared_ptr<eng::RectShape> disableTapping(eng::Group& group);
  // A framed box w x h centred at (x, y) over a touch blocker.
  std::shared_ptr<FramedBox> creaBg(eng::Group& group, float x, float y, float w, float h);
  // The touch blocker most recently made in group (named "actionsBlocker"), or null.
  static eng::ObjPtr actionsBlocker(const eng::Group& group);
  // Drags toDrag with the handle, each coordinate moving only while strictly inside its bounds.
  void createDragger(const eng::ObjPtr& handle, const eng::ObjPtr& toDrag, float minX, float maxX, float minY,
                     float maxY, std::optional<float> goalX = std::nullopt,
                     std::optional<float> goalY = std::nullopt, std::function<void()> onDragOver = {});
  void makeToast(const std::string& title, const std::string& text);
  void hideToast();
  const std::shared_ptr<eng::Group>& toast() const { return toast_; }
  // The close label of close-ups and full-screen panels (text 233).
  std::shared_ptr<eng::Text> exitPuzzleButton(eng::Group* group, Action onTap);
  // A 100 x 8 bar; progress is shown by setting the foreground's width.
  std::shared_ptr<LifeBar> createLifeBar(eng::Group* group, float x, float y, float anchorX,
                                         eng::Color colour, float divisor = 2);
  int getOsShiftText() const;

  // Font size createResizedLabel picks for a text when none is given.
  static float autoFontSize(const std::string& text);

 private:
  void feedback(eng::DisplayObject& obj, bool began, bool noFeedback);
  std::shared_ptr<eng::RectShape> makeBlocker(eng::Group& group);
  Foundation& game_;
  std::shared_ptr<eng::Group> toast_;
  std::weak_ptr<eng::Text> toastTitle_, toastText_;
};

}  // namespace vg
