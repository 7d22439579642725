/*
 * Builds the scene tree and answers geometry, hit-test, tween and animation requests on it.
 * Ownership runs downward through shared pointers in a group's child list, while each child keeps
 * a raw pointer to its parent, so the insert, detach and removal code must change both sides
 * together. Drawing positions come from walking those parent pointers, applying scale, rotation
 * and translation at each level. Removal sets a one-way flag, visits the subtree and runs the
 * finalizers, children before parents. Sprites add a small state machine that turns elapsed time
 * into frame steps and listener events.
 */
#include "engine/display/display_object.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/error.hpp"
#include "engine/display/display.hpp"

namespace eng {

namespace {

struct Pt {
  float x, y;
};

// Needs at least one point, because the first one seeds the rectangle; n = 0 would still read
// pts[0].
Rect2 boundsOf(const Pt* pts, std::size_t n) {
  Rect2 r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (std::size_t i = 1; i < n; ++i) {
    r.xMin = std::min(r.xMin, pts[i].x);
    r.yMin = std::min(r.yMin, pts[i].y);
    r.xMax = std::max(r.xMax, pts[i].x);
    r.yMax = std::max(r.yMax, pts[i].y);
  }
  return r;
}

// World bounds of a local rectangle of an object.
Rect2 worldRect(const DisplayObject& o, float x0, float y0, float x1, float y1) {
  // All four corners are transformed, since under rotation any of them can become an extreme. A 2
  // x 2 square centred on the origin and turned 45 degrees spans about -1.41 to 1.41 on both axes.
  Pt p[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  for (auto& q : p) o.localToContent(q.x, q.y, q.x, q.y);
  return boundsOf(p, 4);
}

// The function is moved out and the member cleared before the call, so it runs at most once and
// may assign a new onFinalize while running. Exceptions end here, which lets the rest of the
// subtree still be finalized.
void runFinalizer(std::function<void()>& fn) {
  if (!fn) return;
  auto f = std::move(fn);
  fn = nullptr;
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s [onFinalize]\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "error: unknown exception [onFinalize]\n");
  }
}

}  // namespace

// ---- DisplayObject ----

DisplayObject::~DisplayObject() = default;

// Gives null for a root, and also when the parent is not held by a shared_ptr, since the weak
// pointer then has nothing to lock.
std::shared_ptr<Group> DisplayObject::parentShared() const {
  if (!parent_) return nullptr;
  return std::static_pointer_cast<Group>(parent_->weak_from_this().lock());
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  // The parent may hold the last reference; stay alive until we are done.
  auto keep = weak_from_this().lock();
  // Detaching comes first, so finalizers already see this object outside its old parent.
  if (parent_) parent_->detach(this);
  finalizeTree();
}

void DisplayObject::finalizeTree() {
  if (removed_) return;
  // Set before any callback, so a finalizer that calls removeSelf on this object returns at once
  // instead of recursing. No code here clears the flag again, so an object inserted anew after
  // removal still counts as removed.
  removed_ = true;
  if (isGroup()) {
    auto& g = static_cast<Group&>(*this);
    // A copy: a finalizer may move or remove siblings while we walk.
    const std::vector<ObjPtr> kids = g.children();
    for (const auto& c : kids) c->finalizeTree();
  }
  runFinalizer(onFinalize);
}

// Differs from localToContent as soon as a parent is scaled or rotated. For x = 10 in a group at x
// = 100 with xScale 2, this gives 110, while the object's origin is drawn at 120.
float DisplayObject::absX() const {
  float v = x;
  for (const DisplayObject* p = parent_; p; p = p->parent_) v += p->x;
  return v;
}

float DisplayObject::absY() const {
  float v = y;
  for (const DisplayObject* p = parent_; p; p = p->parent_) v += p->y;
  return v;
}

// Each level scales, then rotates, then translates, from this object out to the root; changing
// that order moves every rotated or scaled object. With rotation 90 the point (1, 0) becomes (0,
// 1). The inputs are taken by value, so callers may pass the same variables as input and output.
void DisplayObject::localToContent(float lx, float ly, float& wx, float& wy) const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    float sx = lx * o->xScale, sy = ly * o->yScale;
    if (o->rotation != 0) {
      float rad = o->rotation * std::numbers::pi_v<float> / 180;
      float c = std::cos(rad), s = std::sin(rad);
      float rx = sx * c - sy * s;
      sy = sx * s + sy * c;
      sx = rx;
    }
    lx = sx + o->x;
    ly = sy + o->y;
  }
  wx = lx;
  wy = ly;
}

void DisplayObject::contentToLocal(float wx, float wy, float& lx, float& ly) const {
  // The recursion reaches the root first, so the parents' transforms are undone from the outside
  // in, the reverse of localToContent.
  if (parent_) parent_->contentToLocal(wx, wy, wx, wy);
  float dx = wx - x, dy = wy - y;
  if (rotation != 0) {
    float rad = -rotation * std::numbers::pi_v<float> / 180;
    float c = std::cos(rad), s = std::sin(rad);
    float rx = dx * c - dy * s;
    dy = dx * s + dy * c;
    dx = rx;
  }
  // A zero scale has no inverse; the coordinate collapses to 0 rather than dividing by zero.
  lx = xScale != 0 ? dx / xScale : 0;
  ly = yScale != 0 ? dy / yScale : 0;
}

Rect2 DisplayObject::contentBounds() const {
  // The anchor is the fraction of the size lying left of or above the origin. With width 100,
  // anchorX 0.5 spans -50 to 50 and anchorX 0 spans 0 to 100.
  float x0 = -anchorX * width, y0 = -anchorY * height;
  return worldRect(*this, x0, y0, x0 + width, y0 + height);
}

bool DisplayObject::hitsPoint(float wx, float wy) const {
  float lx, ly;
  contentToLocal(wx, wy, lx, ly);
  // A line's extent comes from its points and not from width and height, so it is tested against
  // its world bounding box. A diagonal line is therefore hit anywhere in that box.
  if (kind_ == Kind::Line) return contentBounds().contains(wx, wy);
  float x0 = -anchorX * width, y0 = -anchorY * height;
  return lx >= x0 && lx <= x0 + width && ly >= y0 && ly <= y0 + height;
}

// Returns a pointer into this object, valid only while the object lives, or null for an unknown
// name. Dotted prefixes reach into the colours, corner offsets and effect parameters.
float* DisplayObject::tweenProperty(std::string_view n) {
  struct Entry {
    std::string_view name;
    float DisplayObject::*field;
  };
  static constexpr Entry kFields[] = {
      {"x", &DisplayObject::x},
      {"y", &DisplayObject::y},
      {"rotation", &DisplayObject::rotation},
      {"xScale", &DisplayObject::xScale},
      {"yScale", &DisplayObject::yScale},
      {"alpha", &DisplayObject::alpha},
      {"width", &DisplayObject::width},
      {"height", &DisplayObject::height},
      {"anchorX", &DisplayObject::anchorX},
      {"anchorY", &DisplayObject::anchorY},
      {"strokeWidth", &DisplayObject::strokeWidth},
      {"maskX", &DisplayObject::maskX},
      {"maskY", &DisplayObject::maskY},
      {"maskScaleX", &DisplayObject::maskScaleX},
      {"maskScaleY", &DisplayObject::maskScaleY},
  };
  for (auto& e : kFields)
    if (e.name == n) return &(this->*e.field);
  auto colour = [](Color& c, std::string_view ch) -> float* {
    if (ch == "r") return &c.r;
    if (ch == "g") return &c.g;
    if (ch == "b") return &c.b;
    if (ch == "a") return &c.a;
    return nullptr;
  };
  if (n.starts_with("fill.")) return colour(fill.color, n.substr(5));
  if (n.starts_with("stroke.")) return colour(stroke.color, n.substr(7));
  if (n.starts_with("path.")) {
    std::string_view k = n.substr(5);
    float* f[] = {&corners.x1, &corners.y1, &corners.x2, &corners.y2, &corners.x3, &corners.y3, &corners.x4, &corners.y4};
    const char* names[] = {"x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"};
    for (int i = 0; i < 8; ++i)
      if (k == names[i]) return f[i];
    return nullptr;
  }
  if (n.starts_with("effect.") && n.size() > 7) {
    std::string_view k = n.substr(7);
    auto it = effectParams.find(k);
    // Asking for an unknown effect parameter creates it at 0, so a tween can start from there. Map
    // nodes keep their address when others are added, so pointers handed out earlier stay valid
    // until their entry is erased.
    if (it == effectParams.end()) it = effectParams.emplace(std::string(k), 0.0f).first;
    return &it->second;
  }
  return nullptr;
}

Json DisplayObject::call(std::string_view n, Json args, std::function<void()> cb) {
  auto it = methods.find(n);
  // With no such method the result is null and cb is not called, so a caller waiting on the
  // callback must check for this.
  if (it == methods.end() || !it->second) return nullptr;
  Method m = it->second;  // the method may replace itself while it runs
  MethodCall mc{std::move(args), std::move(cb)};
  return m(mc);
}

// ---- Group ----

Group::~Group() {
  // Children someone else still holds must not point at a dead parent.
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const ObjPtr& child) { insert(children_.size(), child); }

// Ignores null, the group itself and any of its ancestors. Otherwise the child leaves its old
// parent first, so it sits in one list at a time.
void Group::insert(std::size_t index, const ObjPtr& child) {
  if (!child || child.get() == this) return;
  // Refuse to make a cycle (inserting an ancestor into its descendant).
  for (const DisplayObject* p = parent_; p; p = p->parent_)
    if (p == child.get()) return;
  // Detaching may drop the list's reference, and the argument may itself refer to an element of
  // that list; this copy keeps the child alive and reachable.
  ObjPtr keep = child;
  if (child->parent_) child->parent_->detach(child.get());
  // Clamped after the detach, because a move within this group has just shortened the list. Moving
  // A in [A, B, C] to index 2 gives [B, C, A].
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + std::ptrdiff_t(index), keep);
  keep->parent_ = this;
}

void Group::detach(DisplayObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [child](const ObjPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  // Holds the child until its parent pointer is cleared. If this was the last reference the child
  // is destroyed on return, so a caller that still needs it must hold its own.
  ObjPtr keep = std::move(*it);
  children_.erase(it);
  keep->parent_ = nullptr;
}

std::ptrdiff_t Group::indexOf(const DisplayObject* c) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == c) return std::ptrdiff_t(i);
  return -1;
}

// Only the order changes: the parent pointer stays and no finalizer runs. An object that is not a
// direct child is ignored.
void Group::toFront(DisplayObject* c) {
  auto i = indexOf(c);
  if (i < 0) return;
  ObjPtr keep = children_[std::size_t(i)];
  children_.erase(children_.begin() + i);
  children_.push_back(std::move(keep));
}

void Group::toBack(DisplayObject* c) {
  auto i = indexOf(c);
  if (i < 0) return;
  ObjPtr keep = children_[std::size_t(i)];
  children_.erase(children_.begin() + i);
  children_.insert(children_.begin(), std::move(keep));
}

void Group::removeAll() {
  // The list is emptied before any finalizer runs, so a finalizer sees the group without its old
  // children, and whatever it inserts is not swept up by this loop.
  auto kids = std::move(children_);
  children_.clear();
  for (auto& k : kids) {
    k->parent_ = nullptr;
    k->finalizeTree();
  }
}

// Children report world coordinates, so their boxes merge without further transforms. Invisible
// children count too.
Rect2 Group::contentBounds() const {
  bool any = false;
  Rect2 r;
  for (auto& c : children_) {
    Rect2 b = c->contentBounds();
    if (!any) {
      r = b;
      any = true;
    } else {
      r.xMin = std::min(r.xMin, b.xMin);
      r.yMin = std::min(r.yMin, b.yMin);
      r.xMax = std::max(r.xMax, b.xMax);
      r.yMax = std::max(r.yMax, b.yMax);
    }
  }
  // An empty group yields a zero-size box at its own origin, which still takes part when a parent
  // group merges bounds.
  if (!any) {
    float wx, wy;
    localToContent(0, 0, wx, wy);
    r = {wx, wy, wx, wy};
  }
  return r;
}

// Uses the container's own width and height, so children reaching past the edge do not enlarge it.
Rect2 Container::contentBounds() const { return DisplayObject::contentBounds(); }

bool Container::hitsPoint(float wx, float wy) const { return DisplayObject::hitsPoint(wx, wy); }

// ---- shapes ----

bool Circle::hitsPoint(float wx, float wy) const {
  float lx, ly;
  contentToLocal(wx, wy, lx, ly);
  // The centre in local coordinates: the origin for anchor 0.5, half the size right and down for
  // anchor 0. Testing in local space makes a non-uniformly scaled circle hit as an ellipse.
  float cx = (0.5f - anchorX) * width, cy = (0.5f - anchorY) * height;
  float r = radius();
  return (lx - cx) * (lx - cx) + (ly - cy) * (ly - cy) <= r * r;
}

Rect2 Line::contentBounds() const {
  if (points.empty()) return worldRect(*this, 0, 0, 0, 0);
  float x0 = points[0].first, y0 = points[0].second, x1 = x0, y1 = y0;
  for (auto& [px, py] : points) {
    x0 = std::min(x0, px);
    y0 = std::min(y0, py);
    x1 = std::max(x1, px);
    y1 = std::max(y1, py);
  }
  // Half the stroke lies on either side of the points. It is added before the transform, so it
  // scales with the line.
  float h = strokeWidth / 2;
  return worldRect(*this, x0 - h, y0 - h, x1 + h, y1 + h);
}

// ---- Text ----

void Text::setText(std::string t) {
  text_ = std::move(t);
  remeasure();
}

void Text::remeasure() {
  if (!measurer_) return;
  TextSize s = measurer_->measure(text_, font, fontSize, wrapWidth);
  // A set wrap width or box height overrides the measured size, so the box stays fixed while the
  // text changes.
  width = wrapWidth > 0 ? wrapWidth : s.width;
  height = boxHeight > 0 ? boxHeight : s.height;
  lines_ = s.lines;
}

float* Text::tweenProperty(std::string_view n) {
  if (n == "fontSize" || n == "size") return &fontSize;
  return DisplayObject::tweenProperty(n);
}

// ---- Sprite ----

const std::string Sprite::empty_;

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> seqs)
    : DisplayObject(Kind::Sprite), sheet_(std::move(sheet)), seqs_(std::move(seqs)) {
  if (!sheet_) sheet_ = std::make_shared<ImageSheet>();
  // seq_ points into seqs_, so that vector must not grow or be reassigned afterwards. Without
  // sequences it stays null, and the sprite takes its size from sheet frame 0.
  if (!seqs_.empty()) seq_ = &seqs_[0];
  applyFrameSize();
}

bool Sprite::hasSequence(const std::string& n) const {
  return std::any_of(seqs_.begin(), seqs_.end(), [&](const SpriteSequence& s) { return s.name == n; });
}

// An unknown name changes nothing. The playing flag is left alone, so a running sprite continues
// with the new sequence and advance sends its Began event.
void Sprite::setSequence(const std::string& n) {
  for (auto& s : seqs_) {
    if (s.name != n) continue;
    seq_ = &s;
    rewind();
    return;
  }
}

void Sprite::rewind() {
  frame_ = 0;
  dir_ = 1;
  loops_ = 0;
  acc_ = 0;
  began_ = false;
  ended_ = false;
  applyFrameSize();
}

void Sprite::play() {
  if (!seq_) return;
  // Playing after the end starts over and sends Began again, while resuming from a pause sends
  // nothing.
  if (ended_) rewind();
  playing_ = true;
  if (!began_) {
    began_ = true;
    emitEvent(SpritePhase::Began);
  }
}

void Sprite::pause() { playing_ = false; }

void Sprite::setFrame(int oneBased) {
  if (!seq_ || seq_->frames.empty()) return;
  // Out-of-range numbers are clamped: with 5 frames, 9 selects the last and 0 the first. Clearing
  // the accumulator gives the chosen frame its full display time.
  frame_ = std::clamp(oneBased, 1, int(seq_->frames.size())) - 1;
  acc_ = 0;
  applyFrameSize();
}

int Sprite::sheetFrame() const {
  if (!seq_ || seq_->frames.empty()) return 0;
  return seq_->frames[std::size_t(frame_)];
}

void Sprite::applyFrameSize() {
  int f = sheetFrame();
  if (f < 0 || std::size_t(f) >= sheet_->frames.size()) return;
  const auto& fr = sheet_->frames[std::size_t(f)];
  // The untrimmed size is preferred, so the sprite keeps its size when frames were trimmed
  // differently. This overwrites any width or height set from outside.
  width = fr.srcW > 0 ? fr.srcW : fr.rect.width();
  height = fr.srcH > 0 ? fr.srcH : fr.rect.height();
}

void Sprite::emitEvent(SpritePhase phase) {
  if (!spriteListener) return;
  auto fn = spriteListener;  // the listener may replace itself
  SpriteEvent ev{phase, this};
  if (errors)
    errors->run("sprite listener", name, [&] { fn(ev); });
  else
    try {
      fn(ev);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "error: %s [sprite listener]\n", e.what());
    }
}

// Moves one frame and sends one event, after the state is updated, so the listener sees the new
// frame. The current sequence must exist and have frames; advance checks this.
void Sprite::step() {
  const int n = int(seq_->frames.size());
  const bool bounce = seq_->bounce && n > 1;
  int next = frame_ + dir_;
  if (bounce && dir_ > 0 && next >= n) {
    dir_ = -1;
    // The last frame is not shown twice at the turn. With 3 frames the index runs 0, 1, 2, 1, 0,
    // and a bounce loop then goes on at 1 for the same reason.
    frame_ = n - 2;
    applyFrameSize();
    emitEvent(SpritePhase::Bounce);
    return;
  }
  if (next >= n || next < 0) {
    ++loops_;
    // A loopCount of 0 never ends. When the count is reached, frame_ is left as it is, so the
    // sprite rests on the frame it last showed.
    if (seq_->loopCount > 0 && loops_ >= seq_->loopCount) {
      playing_ = false;
      ended_ = true;
      emitEvent(SpritePhase::Ended);
      return;
    }
    dir_ = 1;
    frame_ = bounce ? 1 : 0;
    applyFrameSize();
    emitEvent(SpritePhase::Loop);
    return;
  }
  frame_ = next;
  applyFrameSize();
  emitEvent(SpritePhase::Next);
}

void Sprite::advance(double dtMs) {
  if (!playing_ || !seq_ || seq_->frames.empty()) return;
  if (!began_) {  // a sequence set while playing
    began_ = true;
    emitEvent(SpritePhase::Began);
    // The Began listener may have paused the sprite.
    if (!playing_ || !seq_) return;
  }
  if (seq_->time <= 0) {
    step();
    return;
  }
  // The sequence time is shared equally: 400 ms over 4 frames is 100 ms each. A call with 250 ms
  // then makes two steps and carries 50 ms over.
  const double frameMs = seq_->time / double(seq_->frames.size());
  acc_ += dtMs * double(timeScale);
  // A listener may change the sequence or stop the sprite between steps.
  const SpriteSequence* s = seq_;
  while (playing_ && seq_ == s && acc_ >= frameMs) {
    acc_ -= frameMs;
    step();
  }
}

}  // namespace eng
