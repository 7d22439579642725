// Screen metrics, text measuring and the factories that put new objects into the tree.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"
#include "engine/display/emitter.hpp"

namespace eng {

struct ScreenMetrics {
  float contentWidth = 400, contentHeight = 200;
  // Visible area after letterboxing: with bars the visible area is the content area.
  float originX = 0, originY = 0;
  float actualWidth = 400, actualHeight = 200;
  float centerX() const { return originX + actualWidth / 2; }
  float centerY() const { return originY + actualHeight / 2; }
  float left() const { return originX; }
  float right() const { return originX + actualWidth; }
  float top() const { return originY; }
  float bottom() const { return originY + actualHeight; }
};

struct TextSize {
  float width = 0, height = 0;
  int lines = 1;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual TextSize measure(const std::string& utf8, const std::string& font, float size, float wrapWidth) = 0;
};

// Headless measurer: fixed advance per character, so layouts are stable in tests.
class ApproxTextMeasurer : public TextMeasurer {
 public:
  TextSize measure(const std::string& utf8, const std::string& font, float size, float wrapWidth) override;
};

struct TextOptions {
  std::string text;
  float x = 0, y = 0;
  float width = 0, height = 0;  // wrap width and box height, 0 for none
  std::string font;
  float fontSize = 10;
  TextAlign align = TextAlign::Left;
};

class Display {
 public:
  Display();
  Group& stage() { return *stage_; }
  const std::shared_ptr<Group>& stagePtr() const { return stage_; }
  ScreenMetrics metrics;

  void setTextMeasurer(TextMeasurer* m) { measurer_ = m ? m : &approx_; }
  TextMeasurer& textMeasurer() { return *measurer_; }
  // Natural size of an image file, or nothing when it cannot be read. Set by the engine.
  std::function<std::optional<std::pair<float, float>>(const std::string& path)> imageSize;

  // Factories; `parent` may be null (the object is then not in the tree until inserted).
  std::shared_ptr<Group> newGroup(Group* parent);
  std::shared_ptr<Container> newContainer(Group* parent, float w, float h);
  // Natural size from the file; nullptr when the file cannot be read.
  std::shared_ptr<Image> newImage(Group* parent, const std::string& path);
  // Given size; never null: a missing file still gives an image (which draws nothing).
  std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, float w, float h);
  std::shared_ptr<RectShape> newRect(Group* parent, float x, float y, float w, float h);
  std::shared_ptr<RectShape> newRoundedRect(Group* parent, float x, float y, float w, float h, float r);
  std::shared_ptr<Circle> newCircle(Group* parent, float x, float y, float r);
  std::shared_ptr<Line> newLine(Group* parent, float x1, float y1, float x2, float y2);
  std::shared_ptr<Text> newText(Group* parent, const TextOptions& o);
  std::shared_ptr<Sprite> newSprite(Group* parent, std::shared_ptr<const ImageSheet> sheet,
                                    std::vector<SpriteSequence> seqs);
  std::shared_ptr<Emitter> newEmitter(Group* parent, Json params);

  // Animates every live sprite and emitter (the engine calls it once a frame).
  void update(double dtMs, Random& rnd);
  std::size_t liveSprites() const;
  std::size_t liveEmitters() const;

  // Topmost object under a content point that has a touch listener, walking last child first.
  // Invisible objects (isVisible false or alpha 0) are skipped unless isHitTestable.
  std::vector<ObjPtr> hitChain(float x, float y) const;
  // The same walk for objects with a tap listener.
  std::vector<ObjPtr> tapChain(float x, float y) const;

  // Where sprite listeners' exceptions go (the engine sets it).
  ErrorBoundary* errors = nullptr;

 private:
  // Texts keep a pointer to this one, so the real measurer can be swapped under them.
  class ForwardingMeasurer : public TextMeasurer {
   public:
    explicit ForwardingMeasurer(Display& d) : d_(d) {}
    TextSize measure(const std::string& utf8, const std::string& font, float size, float wrapWidth) override {
      return d_.measurer_->measure(utf8, font, size, wrapWidth);
    }

   private:
    Display& d_;
  };
  ForwardingMeasurer forward_{*this};
  std::shared_ptr<Group> stage_;
  ApproxTextMeasurer approx_;
  TextMeasurer* measurer_;
  std::vector<std::weak_ptr<Sprite>> sprites_;
  std::vector<std::weak_ptr<Emitter>> emitters_;
};

}  // namespace eng
