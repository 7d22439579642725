// The display tree: objects, groups and the drawable kinds.
//
// Objects are shared_ptr; a group owns its children, kept in insertion order (index 0 is drawn
// first, so the last child is on top). Everything that calls back later holds a weak_ptr.
// Absolute positions are the sums of x (or y) up the parents, scales ignored.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/display/tweenable.hpp"

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

enum class Kind { Group, Container, Image, Rect, RoundedRect, Circle, Line, Text, Sprite, Emitter };
enum class BlendMode { Normal, Add, Multiply, Screen };

struct Paint {
  enum class Type { None, Solid, Gradient, Image, Composite };
  Type type = Type::Solid;
  Color color;              // Solid; first colour of a gradient
  Color color2;             // gradient end colour
  enum class Direction { Down, Up, Left, Right };  // where a gradient runs to
  Direction direction = Direction::Down;
  std::string image1, image2;      // Image paint path; Composite uses both
  static Paint none() { Paint p; p.type = Type::None; return p; }
  static Paint solid(Color c) { Paint p; p.color = c; return p; }
};

// The four corner offsets of a quad (top-left, bottom-left, bottom-right, top-right).
struct CornerOffsets {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct Rect2 {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool contains(float x, float y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
};

struct TouchEvent;
struct TapEvent;
class Group;

// Game code hangs its own typed data on objects through a subclass of this.
class ObjectExtension {
 public:
  virtual ~ObjectExtension() = default;
};

// A named operation callable on an object at run time.
struct MethodCall {
  Json args = Json::array();
  std::function<void()> callback;
};
using Method = std::function<Json(MethodCall&)>;

class DisplayObject : public Tweenable, public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind k) : kind_(k) {}
  ~DisplayObject() override;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }
  bool isGroup() const { return kind_ == Kind::Group || kind_ == Kind::Container; }

  // Transform and look.
  float x = 0, y = 0, rotation = 0, xScale = 1, yScale = 1, alpha = 1;
  float anchorX = 0.5f, anchorY = 0.5f;
  float width = 0, height = 0;  // content size before scaling (groups: unused)
  bool isVisible = true;
  bool isHitTestable = false;  // receive touches while invisible or transparent
  Paint fill;
  Paint stroke = Paint::none();
  float strokeWidth = 0;
  BlendMode blendMode = BlendMode::Normal;
  CornerOffsets corners;  // tweened as "path.x1" .. "path.y4"
  // Fill effect ("filter.swirl", "composite.multiply", or a custom effect name) and its parameters.
  std::string effect;
  std::map<std::string, float, std::less<>> effectParams;
  // Mask image (white shows, black hides) and its transform relative to the object.
  std::string maskPath;
  float maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;

  // Run-time extension points: free data, named operations, typed game data.
  std::string name;
  Json vars = Json::object();
  std::map<std::string, Method, std::less<>> methods;
  std::shared_ptr<ObjectExtension> ext;

  // Input: return true to stop the touch going to objects below.
  std::function<bool(TouchEvent&)> touchListener;
  std::function<bool(TapEvent&)> tapListener;
  // Runs once when the object leaves the tree for good (removeSelf of it or of a parent).
  std::function<void()> onFinalize;

  Group* parent() const { return parent_; }
  std::shared_ptr<Group> parentShared() const;
  // Detaches from the parent and finalizes this object and its subtree. Safe to call twice.
  void removeSelf();
  bool isRemoved() const { return removed_; }
  // Alive: not removed and (if it has a parent) its parent is in a tree that has not been removed.
  bool tweenAlive() const override { return !removed_; }

  float absX() const;
  float absY() const;
  // World-space bounds including scales and rotation (content coordinates).
  virtual Rect2 contentBounds() const;
  // Point in world coordinates inside this object's own shape (not children).
  virtual bool hitsPoint(float wx, float wy) const;

  float* tweenProperty(std::string_view name) override;

  bool hasMethod(std::string_view n) const { return methods.find(n) != methods.end(); }
  // Calls a named operation; null when there is none.
  Json call(std::string_view n, Json args = Json::array(), std::function<void()> cb = {});

  template <class T>
  T* as() { return dynamic_cast<T*>(this); }

  // World transform helpers: content point of a local point, and the inverse.
  void localToContent(float lx, float ly, float& wx, float& wy) const;
  void contentToLocal(float wx, float wy, float& lx, float& ly) const;

 protected:
  friend class Group;
  void finalizeTree();
  Kind kind_;
  Group* parent_ = nullptr;
  bool removed_ = false;
};

using ObjPtr = std::shared_ptr<DisplayObject>;
using ObjWeak = std::weak_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  ~Group() override;
  // Appends (on top); moves the child from any previous parent.
  void insert(const ObjPtr& child);
  void insert(std::size_t index, const ObjPtr& child);
  // Detaches without finalizing (the child may be inserted elsewhere).
  void detach(DisplayObject* child);
  std::size_t numChildren() const { return children_.size(); }
  const ObjPtr& child(std::size_t i) const { return children_.at(i); }
  const std::vector<ObjPtr>& children() const { return children_; }
  std::ptrdiff_t indexOf(const DisplayObject* c) const;
  void toFront(DisplayObject* c);
  void toBack(DisplayObject* c);
  // Removes every child (finalizing them).
  void removeAll();

  Rect2 contentBounds() const override;
  bool hitsPoint(float, float) const override { return false; }

  // Container: clips its children to width x height around its anchor point.
  bool clips = false;

 protected:
  explicit Group(Kind k) : DisplayObject(k) {}
  std::vector<ObjPtr> children_;
};

class Container : public Group {
 public:
  Container(float w, float h) : Group(Kind::Container) { width = w; height = h; clips = true; }
  Rect2 contentBounds() const override;
  bool hitsPoint(float wx, float wy) const override;
};

class Image : public DisplayObject {
 public:
  Image() : DisplayObject(Kind::Image) {}
  std::string path;           // resource path, or "" for a capture
  float naturalWidth = 0, naturalHeight = 0;
  // Sheet frame, when the image is a frame of an image sheet (pixels in the sheet).
  std::optional<Rect2> frameRect;
  // Stand-in: drawn as a flat quad of this colour with an outline (the image file is missing).
  std::optional<Color> standIn;
  // Render-to-texture result (captures): opaque handle owned by the renderer.
  std::shared_ptr<void> texture;
};

class RectShape : public DisplayObject {
 public:
  RectShape(float w, float h, float radius = 0)
      : DisplayObject(radius > 0 ? Kind::RoundedRect : Kind::Rect), cornerRadius(radius) {
    width = w;
    height = h;
  }
  float cornerRadius;
};

class Circle : public DisplayObject {
 public:
  explicit Circle(float r) : DisplayObject(Kind::Circle) { setRadius(r); }
  float radius() const { return width / 2; }
  void setRadius(float r) { width = height = 2 * r; }
  bool hitsPoint(float wx, float wy) const override;
};

class Line : public DisplayObject {
 public:
  Line() : DisplayObject(Kind::Line) { anchorX = anchorY = 0; fill = Paint::none(); stroke = Paint::solid({}); strokeWidth = 1; }
  std::vector<std::pair<float, float>> points;  // local coordinates
  void append(float px, float py) { points.emplace_back(px, py); }
  Rect2 contentBounds() const override;
};

enum class TextAlign { Left, Center, Right };

class TextMeasurer;
class ErrorBoundary;

class Text : public DisplayObject {
 public:
  explicit Text(TextMeasurer* m) : DisplayObject(Kind::Text), measurer_(m) {}
  const std::string& text() const { return text_; }
  void setText(std::string t);
  std::string font;          // font file under the resources, "" for the default font
  float fontSize = 10;
  float wrapWidth = 0;       // 0: one line per \n, no wrapping
  float boxHeight = 0;       // 0: as tall as the text
  TextAlign align = TextAlign::Left;
  // Re-measures (after changing font, size, wrap): updates width and height.
  void remeasure();
  float* tweenProperty(std::string_view name) override;
  void tweenChanged() override { remeasure(); }
  int lines() const { return lines_; }

 private:
  TextMeasurer* measurer_;
  std::string text_;
  int lines_ = 1;
};

// Frames of one sheet texture, and named sequences over them.
struct ImageSheet {
  std::string path;
  float sheetWidth = 0, sheetHeight = 0;
  struct Frame {
    Rect2 rect;                 // in the sheet
    float offX = 0, offY = 0;   // trim offset inside the source size
    float srcW = 0, srcH = 0;   // untrimmed size
  };
  std::vector<Frame> frames;
};

struct SpriteSequence {
  std::string name;
  std::vector<int> frames;  // 0-based sheet frame indices
  double time = 0;          // ms for the whole sequence; 0 means one frame per engine frame
  int loopCount = 0;        // 0: loop for ever
  bool bounce = false;      // forward then backward
};

enum class SpritePhase { Began, Next, Bounce, Loop, Ended };

struct SpriteEvent {
  SpritePhase phase;
  class Sprite* target;
};

class Sprite : public DisplayObject {
 public:
  Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> seqs);
  void setSequence(const std::string& name);  // keeps paused state, frame 1
  void play();
  void pause();
  void setFrame(int oneBased);
  bool isPlaying() const { return playing_; }
  const std::string& sequence() const { return seq_ ? seq_->name : empty_; }
  int frame() const { return frame_ + 1; }  // 1-based within the sequence
  int numFrames() const { return seq_ ? int(seq_->frames.size()) : 0; }
  int sheetFrame() const;                    // 0-based sheet frame shown now
  bool hasSequence(const std::string& name) const;
  const std::vector<SpriteSequence>& sequences() const { return seqs_; }
  const ImageSheet& sheet() const { return *sheet_; }
  float timeScale = 1;
  std::function<void(const SpriteEvent&)> spriteListener;
  // Advances the animation by dt ms (the engine calls it once per frame).
  void advance(double dtMs);
  // Where the listener's exceptions go (set by the display's factory); stderr when null.
  ErrorBoundary* errors = nullptr;

 private:
  void applyFrameSize();
  // Back to the first frame of the current sequence, not yet begun.
  void rewind();
  void step();
  void emitEvent(SpritePhase phase);
  bool ended_ = false;
  std::shared_ptr<const ImageSheet> sheet_;
  std::vector<SpriteSequence> seqs_;
  const SpriteSequence* seq_ = nullptr;
  int frame_ = 0;
  int dir_ = 1;
  int loops_ = 0;
  double acc_ = 0;
  bool playing_ = false;
  bool began_ = false;
  static const std::string empty_;
};

}  // namespace eng
