// The text factory: plain texts and labels with the game's defaults and the Android baseline nudge.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/display/display_object.hpp"

namespace vg {

class Foundation;

// Options of a text. A width of 0 gives one line per "\n"; a height of 0 a box as tall as the text.
struct TextOpts {
  std::string text;
  float x = 0, y = 0;
  float width = 0, height = 0;
  float fontSize = 14;
  std::string align = "left";       // "left", "center", "right"
  std::optional<std::string> font;  // absent: the selected font
};

class UtilText {
 public:
  explicit UtilText(Foundation& game);

  // The options used when a caller gives none.
  static TextOpts defaultOptions();

  // A text made from the options (the defaults when absent), inserted in group when given.
  std::shared_ptr<eng::Text> createJustText(eng::Group* group,
                                            std::optional<TextOpts> options = std::nullopt);
  // createJustText, coloured with the white-to-grey label gradient.
  std::shared_ptr<eng::Text> createLabel(eng::Group* group, std::optional<TextOpts> options = std::nullopt);
  // Sets y; on an Android device (not the simulator) texts sit 2 px lower at a centre anchor.
  // Also installed on every text made here as the method "setY" (argument: y).
  void setY(eng::DisplayObject& text, float y) const;
  const std::string& getFont() const { return FONT_NAME_SEL; }

  // The selected font; "" leaves the platform's default font.
  std::string FONT_NAME_SEL;
  // Copies of the shared-state fields, taken when the game is built.
  std::string platform;
  bool isSimulator = false;

 private:
  Foundation& game_;
};

eng::TextAlign textAlignFrom(const std::string& align);

}  // namespace vg
