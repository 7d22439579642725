/*
 * Builds display objects, animates sprites and emitters, estimates text size and finds what lies
 * under a point. Factories fill an object in and then insert it into the given parent, if there is
 * one. Sprites and emitters are also noted in weak lists, which update walks and prunes, so being
 * animated does not keep an object alive. Hit tests walk the tree from the stage and collect the
 * objects that carry the wanted listener.
 */
#include "engine/display/display.hpp"

#include <algorithm>

namespace eng {

namespace {

// Advance of one character and height of one line, as fractions of the font size.
constexpr float kApproxAdvance = 0.6f;
constexpr float kApproxLineHeight = 1.2f;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
std::size_t utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

// At size 10 a character is 6 wide. With wrapWidth 40, "ab cd efg" puts "ab cd" (12 + 6 + 12 = 30)
// on one line; adding "efg" would make 54, so it wraps. The result is width 30, 2 lines, height
// 24.
TextSize ApproxTextMeasurer::measure(const std::string& utf8, const std::string&, float size,
                                     float wrapWidth) {
  const float adv = kApproxAdvance * size;
  float widest = 0;
  int lines = 0;
  std::string_view all(utf8);
  std::size_t start = 0;
  while (true) {
    std::size_t nl = all.find('\n', start);
    std::string_view para =
        all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (wrapWidth <= 0) {
      widest = std::max(widest, float(utf8Length(para)) * adv);
      ++lines;
    } else {
      // Greedy word wrap; a word longer than the line stands on its own line.
      float lineW = 0;
      int paraLines = 1;
      std::size_t i = 0;
      // The <= lets an empty paragraph go round once, and lets a trailing space be followed by an
      // empty word.
      while (i <= para.size()) {
        std::size_t sp = para.find(' ', i);
        std::string_view word =
            para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        float w = float(utf8Length(word)) * adv;
        // Zero width means nothing has been placed yet, so the first word goes in without a space
        // or a width test. Leading spaces therefore add no width.
        if (lineW == 0) {
          lineW = w;
        } else if (lineW + adv + w <= wrapWidth) {
          lineW += adv + w;
        } else {
          widest = std::max(widest, lineW);
          ++paraLines;
          lineW = w;
        }
        if (sp == std::string_view::npos) break;
        i = sp + 1;
      }
      widest = std::max(widest, lineW);
      lines += paraLines;
    }
    // Tested after the paragraph is counted, so "a\n" measures as two lines and empty text as one.
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return {widest, float(lines) * kApproxLineHeight * size, lines};
}

Display::Display() : stage_(std::make_shared<Group>()), measurer_(&approx_) {
  // Until this is replaced, newImage returns null and newImageRect falls back on the size it was
  // given.
  imageSize = [](const std::string&) -> std::optional<std::pair<float, float>> { return std::nullopt; };
}

namespace {
// With a null parent the returned pointer is the only owner, so the caller must keep it.
template <class T>
std::shared_ptr<T> placed(std::shared_ptr<T> o, Group* parent) {
  if (parent) parent->insert(o);
  return o;
}
}  // namespace

std::shared_ptr<Group> Display::newGroup(Group* parent) { return placed(std::make_shared<Group>(), parent); }

std::shared_ptr<Container> Display::newContainer(Group* parent, float w, float h) {
  return placed(std::make_shared<Container>(w, h), parent);
}

std::shared_ptr<Image> Display::newImage(Group* parent, const std::string& path) {
  auto size = imageSize ? imageSize(path) : std::nullopt;
  // Checked before anything is created, so a failed load leaves the parent untouched.
  if (!size) return nullptr;
  auto img = std::make_shared<Image>();
  img->path = path;
  img->naturalWidth = img->width = size->first;
  img->naturalHeight = img->height = size->second;
  return placed(std::move(img), parent);
}

std::shared_ptr<Image> Display::newImageRect(Group* parent, const std::string& path, float w, float h) {
  auto img = std::make_shared<Image>();
  img->path = path;
  if (auto size = imageSize ? imageSize(path) : std::nullopt) {
    img->naturalWidth = size->first;
    img->naturalHeight = size->second;
  } else {
    // With no readable file, the requested size stands in as the natural size.
    img->naturalWidth = w;
    img->naturalHeight = h;
  }
  img->width = w;
  img->height = h;
  return placed(std::move(img), parent);
}

std::shared_ptr<RectShape> Display::newRect(Group* parent, float x, float y, float w, float h) {
  auto r = std::make_shared<RectShape>(w, h);
  r->x = x;
  r->y = y;
  return placed(std::move(r), parent);
}

std::shared_ptr<RectShape> Display::newRoundedRect(Group* parent, float x, float y, float w, float h,
                                                   float rad) {
  auto r = std::make_shared<RectShape>(w, h, rad);
  r->x = x;
  r->y = y;
  return placed(std::move(r), parent);
}

std::shared_ptr<Circle> Display::newCircle(Group* parent, float x, float y, float rad) {
  auto c = std::make_shared<Circle>(rad);
  c->x = x;
  c->y = y;
  return placed(std::move(c), parent);
}

std::shared_ptr<Line> Display::newLine(Group* parent, float x1, float y1, float x2, float y2) {
  auto l = std::make_shared<Line>();
  // Points are kept relative to the first one, which is the line's position.
  l->x = x1;
  l->y = y1;
  l->append(0, 0);
  // A line from (10, 20) to (30, 25) sits at (10, 20) and stores (0, 0) and (20, 5).
  l->append(x2 - x1, y2 - y1);
  return placed(std::move(l), parent);
}

std::shared_ptr<Text> Display::newText(Group* parent, const TextOptions& o) {
  // The text gets the address of a member of this display, so the display must outlive any
  // measuring the text does.
  auto t = std::make_shared<Text>(&forward_);
  t->x = o.x;
  t->y = o.y;
  t->font = o.font;
  t->fontSize = o.fontSize;
  t->wrapWidth = o.width;
  t->boxHeight = o.height;
  t->align = o.align;
  t->setText(o.text);
  return placed(std::move(t), parent);
}

std::shared_ptr<Sprite> Display::newSprite(Group* parent, std::shared_ptr<const ImageSheet> sheet,
                                           std::vector<SpriteSequence> seqs) {
  auto s = std::make_shared<Sprite>(std::move(sheet), std::move(seqs));
  // Copied at creation: setting the display's errors later does not reach sprites already made.
  s->errors = errors;
  sprites_.push_back(s);
  return placed(std::move(s), parent);
}

std::shared_ptr<Emitter> Display::newEmitter(Group* parent, Json params) {
  auto e = std::make_shared<Emitter>(std::move(params));
  emitters_.push_back(e);
  return placed(std::move(e), parent);
}

void Display::update(double dtMs, Random& rnd) {
  // Erasing waits until both loops are done, because it would shift the indices they walk by.
  bool dropSprites = false, dropEmitters = false;
  // By index: a sprite listener may make new sprites.
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    // The locked pointer keeps the sprite alive through advance, even if a listener drops the last
    // other reference.
    auto s = sprites_[i].lock();
    if (!s || s->isRemoved()) {
      dropSprites = true;
      continue;
    }
    s->advance(dtMs);
  }
  // Emitters go second, so one created by a sprite listener is already advanced in this same
  // update.
  for (std::size_t i = 0; i < emitters_.size(); ++i) {
    auto e = emitters_[i].lock();
    if (!e || e->isRemoved()) {
      dropEmitters = true;
      continue;
    }
    e->advance(dtMs, rnd);
  }
  if (dropSprites)
    std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) {
      auto s = w.lock();
      return !s || s->isRemoved();
    });
  if (dropEmitters)
    std::erase_if(emitters_, [](const std::weak_ptr<Emitter>& w) {
      auto e = w.lock();
      return !e || e->isRemoved();
    });
}

// Repeats the test used by update, since the list can hold expired or removed entries until the
// next pruning.
std::size_t Display::liveSprites() const {
  return std::size_t(std::count_if(sprites_.begin(), sprites_.end(), [](const std::weak_ptr<Sprite>& w) {
    auto s = w.lock();
    return s && !s->isRemoved();
  }));
}

std::size_t Display::liveEmitters() const {
  return std::size_t(std::count_if(emitters_.begin(), emitters_.end(), [](const std::weak_ptr<Emitter>& w) {
    auto e = w.lock();
    return e && !e->isRemoved();
  }));
}

namespace {

// Appends, topmost first, the objects under the point that `wants`; a group counts as under the
// point when one of its descendants is. Returns whether anything in the subtree is under it.
template <class Wants>
bool hitWalk(const ObjPtr& o, float x, float y, Wants wants, std::vector<ObjPtr>& out) {
  // Failing here on a group skips its whole subtree, including descendants that are themselves
  // hit-testable.
  if ((!o->isVisible || o->alpha <= 0) && !o->isHitTestable) return false;
  bool hit = false;
  if (o->isGroup()) {
    auto& g = static_cast<const Group&>(*o);
    // Children reaching outside a clipping group cannot be hit there.
    if (g.clips && !g.hitsPoint(x, y)) return false;
    const auto& kids = g.children();
    // The recursive call stands before || hit so that it runs for each child; the other way round,
    // the first hit would stop the walk over the siblings below it.
    for (std::size_t i = kids.size(); i-- > 0;) hit = hitWalk(kids[i], x, y, wants, out) || hit;
    // A clipping group counts as hit anywhere inside its bounds, even where it has no child.
    if (g.clips) hit = true;
  } else {
    hit = o->hitsPoint(x, y);
  }
  // Added after the children, so a listening button comes before its listening group.
  if (hit && wants(*o)) out.push_back(o);
  return hit;
}

}  // namespace

// Objects without a touch listener do not block those behind them, and overlapping siblings can
// both appear. The stage is walked too and comes last if it listens.
std::vector<ObjPtr> Display::hitChain(float x, float y) const {
  std::vector<ObjPtr> out;
  hitWalk(
      stage_, x, y, [](const DisplayObject& o) { return bool(o.touchListener); }, out);
  return out;
}

std::vector<ObjPtr> Display::tapChain(float x, float y) const {
  std::vector<ObjPtr> out;
  hitWalk(
      stage_, x, y, [](const DisplayObject& o) { return bool(o.tapListener); }, out);
  return out;
}

}  // namespace eng
