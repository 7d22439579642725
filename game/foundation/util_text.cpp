/*
 * Builds engine texts from TextOpts and falls back on the default options or the selected font
 * where the caller gives none. Labels go through createJustText and differ only in their fill.
 * Each text gets its y through setY, so the platform's shift applies both at creation and when the
 * installed method moves the text later.
 */
#include "game/foundation/util_text.hpp"

#include "game/foundation/context.hpp"
#include "game/foundation/ui_kit.hpp"

namespace vg {

UtilText::UtilText(Foundation& game) : game_(game) {
  platform = game.util.platform;
  isSimulator = game.util.isSimulator;
}

TextOpts UtilText::defaultOptions() {
  TextOpts o;
  o.width = 200;
  o.height = 40;
  o.fontSize = 14;
  o.align = "left";
  return o;
}

eng::TextAlign textAlignFrom(const std::string& align) {
  if (align == "center") return eng::TextAlign::Center;
  if (align == "right") return eng::TextAlign::Right;
  return eng::TextAlign::Left;
}

std::shared_ptr<eng::Text> UtilText::createJustText(eng::Group* group, std::optional<TextOpts> options) {
  // The defaults stand in for absent options as a whole: a caller's TextOpts with width 0 keeps 0
  // and does not get 200.
  TextOpts o = options ? *options : defaultOptions();
  eng::TextOptions t;
  t.text = o.text;
  t.x = o.x;
  t.y = o.y;
  t.width = o.width;
  t.height = o.height;
  t.font = o.font ? *o.font : getFont();
  t.fontSize = o.fontSize;
  t.align = textAlignFrom(o.align);
  auto text = game_.engine.display.newText(group, t);
  if (!group) game_.engine.display.stage().insert(text);
  // The method is stored on the text itself, so a shared pointer here would keep the text alive
  // for good. The factory is held raw and must outlive its texts.
  std::weak_ptr<eng::Text> weak = text;
  const UtilText* self = this;
  text->methods["setY"] = [weak, self](eng::MethodCall& c) -> Json {
    auto t = weak.lock();
    if (t && !c.args.empty() && c.args[0].is_number()) self->setY(*t, c.args[0].get<float>());
    return nullptr;
  };
  setY(*text, o.y);
  return text;
}

std::shared_ptr<eng::Text> UtilText::createLabel(eng::Group* group, std::optional<TextOpts> options) {
  auto text = createJustText(group, std::move(options));
  text->fill = gradientPaint({1, 1, 1, 1}, {0.6f, 0.6f, 0.6f, 1}, eng::Paint::Direction::Down);
  return text;
}

// The Android shift depends on the anchor: y 100 becomes 98 at anchorY 0, 102 at 0.5 and 106 at 1.
void UtilText::setY(eng::DisplayObject& text, float y) const {
  text.y = y;
  // Android's font metrics sit the glyphs a little high.
  if (platform == "android" && !isSimulator) text.y = y + 2 + (text.anchorY - 0.5f) * 8;
}

}  // namespace vg
