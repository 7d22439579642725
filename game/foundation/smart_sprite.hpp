// Smart sprites: a sheet drawn in layers shown as one engine sprite per layer in a clipping
// container, driven together by sequence name. Each sequence is also a method of the object
// ("walk", "stay", ...; the MethodCall's callback runs when that finite sequence ends).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/display_object.hpp"

namespace vg {

class SmartSprite : public eng::Container {
 public:
  SmartSprite(float w, float h) : eng::Container(w, h) {}

  std::string fileName;  // the sprite-data entry, e.g. "chrRedoz.png"
  // The layer sprites in layer order; the first is the one whose end counts.
  std::vector<std::shared_ptr<eng::Sprite>> layers;
  std::vector<std::string> layerNames;
  bool seqFinita = false;  // the current sequence has ended
  std::function<void()>
      callBack;                // runs whenever a finite sequence ends, until a sequence method replaces it
  bool isSmartSprite = false;  // true once built
  // Set by the game: while it returns true, end callbacks are skipped (the error handler stopped sprites).
  std::function<bool()> stopAllSprites;
  // Set by the game: what a sequence method does for a sequence the sheet lacks. The game logs it
  // and runs cb on the next frame, so a script waiting on the sequence goes on.
  std::function<void(const std::string& name, std::function<void()> cb)> onMissingSequence;

  // The frame's own coordinates have the frame's centre at (centerX(), centerY()) (the feet are at
  // (0, 0) with the default anchors). Change the anchors with these, so the layers move with the box.
  float centerX() const { return (0.5f - anchorX) * width; }
  float centerY() const { return (0.5f - anchorY) * height; }
  void setAnchorX(float a);
  void setAnchorY(float a);

  // The layer sprite called name, or null.
  eng::Sprite* layer(std::string_view name) const;

  // Selects the sequence on every layer without starting it; clears seqFinita.
  void setSequence(const std::string& name);
  void pause();
  // Plays every layer, unless the current sequence has ended.
  void play();
  std::string currSeq() const;
  // Starts name unless it is already the current sequence.
  void playSeq(const std::string& name);
  // Starts name from its first frame, even when it is current.
  void playSeqForced(const std::string& name);
  // The first layer's sheet has a sequence called name.
  bool hasSequence(const std::string& name) const;
  // What a sequence method does: when another sequence runs, callBack = cb and the sequence starts;
  // when this one is current, nothing at all; when the sheet lacks it, onMissingSequence.
  void runSequenceMethod(const std::string& name, std::function<void()> cb);
  void setFillColorGrp(float r, float g, float b, float a = 1);

  // Called by the first layer's sequence events.
  void onLayerEvent(eng::SpritePhase phase);
};

}  // namespace vg
