/*
 * Builds one scene that shows the engine's drawing features side by side: images, effects, text,
 * shapes, blending, a sprite, particles and clipping. Its two pictures are computed in memory and
 * handed to the GL renderer under fixed paths before the objects that use those paths are made.
 * create fills the view and adds a frame listener that animates two of the objects; destroy must
 * remove that listener, because it captures the scene. showTestPattern registers the scene when
 * needed and goes to it.
 */
#include "engine/app/test_pattern.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/render/gl_renderer.hpp"

namespace eng {

namespace test_pattern_detail {

constexpr const char* kChecker = "testPattern/checker.png";
constexpr const char* kSheet = "testPattern/sheet.png";

DecodedImage checker() {
  DecodedImage img;
  img.width = img.height = 32;
  img.rgba.resize(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Integer division groups the pixels into squares of 4 by 4, and the parity of the sum
      // alternates them. Pixel 5, 2 gives 1 + 0, so it is off.
      bool on = ((x / 4) + (y / 4)) % 2 == 0;
      std::uint8_t* p = &img.rgba[std::size_t(y * 32 + x) * 4];
      // The slopes stay within a byte over the 32 pixels: red ends at 226 for x = 31 and blue at
      // 76 for y = 31. They also make a flipped or turned image easy to notice.
      p[0] = on ? 250 : std::uint8_t(40 + x * 6);
      p[1] = on ? 220 : 60;
      p[2] = on ? 90 : std::uint8_t(200 - y * 4);
      p[3] = 255;
    }
  return img;
}

// Four 16 x 16 frames side by side: a bar that turns.
DecodedImage sheet() {
  DecodedImage img;
  img.width = 64;
  img.height = 16;
  // Starts fully transparent, so the pixels skipped below stay clear.
  img.rgba.assign(64 * 16 * 4, 0);
  const std::uint8_t colors[4][3] = {{230, 80, 80}, {80, 200, 90}, {90, 120, 240}, {240, 200, 60}};
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Each frame turns the bar by a further 45 degrees. After four frames it has turned by 180
        // and looks as it did at first, so the loop has no visible jump.
        float a = float(f) * 3.14159f / 4;
        // The centre of 16 pixels lies between 7 and 8, hence 7.5.
        float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
        // The distance from the bar's middle line. In frame 0 this is just the height offset, so
        // rows 6 to 9 are filled; the second test below keeps the bar's ends inside the circle.
        float along = std::abs(-std::sin(a) * dx + std::cos(a) * dy);
        bool in = along < 2.5f && dx * dx + dy * dy < 56;
        bool ring = std::abs(std::sqrt(dx * dx + dy * dy) - 7) < 0.8f;
        if (!in && !ring) continue;
        // A row spans all four frames, so y steps by 64 and f by 16. Frame 2, x = 3, y = 1 is
        // pixel 99, which starts at byte 396.
        std::uint8_t* p = &img.rgba[std::size_t(y * 64 + f * 16 + x) * 4];
        p[0] = colors[f][0];
        p[1] = colors[f][1];
        p[2] = colors[f][2];
        p[3] = 255;
      }
  return img;
}

class TestPatternScene : public Scene {
 public:
  explicit TestPatternScene(Engine& e) : e_(e) {}

  void create() override {
    Display& d = e_.display;
    Group* v = view.get();
    // Only the GL renderer takes the generated pictures; with another renderer the cast gives null
    // and the scene is built without them.
    if (auto* gl = dynamic_cast<GlRenderer*>(&e_.renderer())) {
      gl->provideImage(kChecker, checker());
      gl->provideImage(kSheet, sheet());
    }

    auto bg = d.newRect(v, 200, 100, 400, 200);
    bg->fill.type = Paint::Type::Gradient;
    bg->fill.color = {0.08f, 0.1f, 0.25f, 1};
    bg->fill.color2 = {0.3f, 0.1f, 0.3f, 1};

    auto title = label(v, "Vesperglass test pattern", 200, 10, 12, TextAlign::Center);
    title->fill.type = Paint::Type::Gradient;
    title->fill.color = {1, 0.75f, 0.6f, 1};
    title->fill.color2 = {0.9f, 0.7f, 0.2f, 1};

    // Images: plain, tinted, skewed by its corners, and four fill effects.
    image(v, 30, 50, 40, 40);
    auto tinted = image(v, 80, 50, 40, 40);
    tinted->fill.color = {0.5f, 1, 0.6f, 1};
    auto skew = image(v, 130, 50, 40, 40);
    skew->corners.x1 = 8;
    skew->corners.x4 = 8;
    skew->strokeWidth = 1;
    skew->stroke = Paint::solid({1, 1, 1, 1});
    const char* effects[] = {"filter.swirl", "filter.pixelate", "filter.grayscale", "filter.brightness"};
    for (int i = 0; i < 4; ++i) {
      // A step of 45 for pictures 36 wide leaves a gap of 9, with left-to-right positions 30, 75,
      // 120 and 165.
      auto im = image(v, 30 + float(i) * 45, 105, 36, 36);
      im->effect = effects[i];
      if (i == 1) im->effectParams["numPixels"] = 6;
      if (i == 3) im->effectParams["intensity"] = 0.3f;
      // Kept so that the frame listener can vary this effect's intensity.
      if (i == 0) swirl_ = im;
    }
    auto beams = d.newRect(v, 300, 160, 80, 50);
    beams->effect = "generator.sunbeams";
    beams->effectParams["aspectRatio"] = 1.6f;

    // Text in several scripts.
    const char* texts[] = {"English, Français, Čeština", "Русский · Ελληνικά", "العربية", "हिन्दी"};
    for (int i = 0; i < 4; ++i) label(v, texts[i], 200, 38 + float(i) * 14, 10, TextAlign::Left)->anchorX = 0;
    // Shares the row of the last label above, whose y is 38 + 3 * 14 = 80, but starts 50 further
    // right.
    label(v, "ไทย", 250, 80, 10, TextAlign::Left)->anchorX = 0;
    auto wrapped = label(v, "A wrapped label, centred in a box eighty wide.", 245, 110, 8, TextAlign::Center);
    wrapped->wrapWidth = 80;
    // The label was made before it had a wrap width, so its size has to be worked out again.
    wrapped->remeasure();

    // Shapes and blend modes.
    auto rr = d.newRoundedRect(v, 340, 110, 50, 30, 8);
    rr->fill = Paint::solid({0.2f, 0.6f, 0.9f, 0.8f});
    rr->strokeWidth = 2;
    rr->stroke = Paint::solid({1, 1, 1, 1});
    auto c1 = d.newCircle(v, 320, 60, 18);
    c1->fill = Paint::solid({1, 0.2f, 0.2f, 1});
    c1->blendMode = BlendMode::Add;
    // The centres are 20 apart and the radii are 18, so the circles overlap. There red and green
    // add up towards yellow, which plain alpha blending would not show.
    auto c2 = d.newCircle(v, 340, 60, 18);
    c2->fill = Paint::solid({0.2f, 1, 0.2f, 1});
    c2->blendMode = BlendMode::Add;
    auto ln = d.newLine(v, 250, 180, 270, 165);
    ln->append(40, 5);
    ln->append(60, -15);
    ln->strokeWidth = 2;
    ln->stroke = Paint::solid({1, 1, 0.4f, 1});

    // A sprite sequence.
    auto sh = std::make_shared<ImageSheet>();
    // The path, size and frame rectangles must agree with what sheet() draws. Frame 2 covers x
    // from 32 to 48.
    sh->path = kSheet;
    sh->sheetWidth = 64;
    sh->sheetHeight = 16;
    for (int f = 0; f < 4; ++f)
      sh->frames.push_back({Rect2{float(f) * 16, 0, float(f + 1) * 16, 16}, 0, 0, 16, 16});
    auto sp = d.newSprite(v, sh, {SpriteSequence{"spin", {0, 1, 2, 3}, 600, 0, true}});
    sp->x = 380;
    sp->y = 60;
    sp->xScale = sp->yScale = 1.5f;
    sp->play();

    // An emitter (gravity mode, additive).
    Json p = {{"maxParticles", 120},
              {"duration", -1},
              {"emitterType", 0},
              {"particleLifespan", 1.2},
              {"particleLifespanVariance", 0.4},
              {"angle", 90},
              {"angleVariance", 15},
              {"speed", 40},
              {"speedVariance", 10},
              {"gravityx", 0},
              {"gravityy", 10},
              {"sourcePositionVariancex", 6},
              {"startParticleSize", 8},
              {"finishParticleSize", 2},
              {"startColorRed", 1},
              {"startColorGreen", 0.6},
              {"startColorBlue", 0.1},
              {"startColorAlpha", 1},
              {"finishColorRed", 0.8},
              {"finishColorGreen", 0.1},
              {"finishColorBlue", 0.05},
              {"finishColorAlpha", 0},
              {"blendFuncSource", 770},
              {"blendFuncDestination", 1}};
    auto em = d.newEmitter(v, p);
    em->x = 200;
    em->y = 190;

    // A clipped container that turns; its children reach beyond its edges.
    auto box = d.newContainer(v, 70, 40);
    box->x = 120;
    box->y = 170;
    // The circle is 60 across and the box only 40 high, and the stripe is 120 long in a box 70
    // wide, so both need clipping.
    auto inner = d.newCircle(box.get(), 20, 0, 30);
    inner->fill = Paint::solid({0.9f, 0.5f, 0.1f, 1});
    auto stripe = d.newRect(box.get(), 0, 0, 120, 8);
    stripe->fill = Paint::solid({1, 1, 1, 1});
    label(box.get(), "clipped text runs past", 0, 12, 8, TextAlign::Center);
    box_ = box;

    frameListener_ = e_.events.enterFrame.add([this](double t) {
      // The angle grows by 30 degrees for each 1000 of t, and fmod keeps it below 360: t = 15000
      // gives 450, which becomes 90. Both objects are held weakly, so one that is gone is just
      // skipped.
      if (auto b = box_.lock()) b->rotation = float(std::fmod(t / 1000.0 * 30.0, 360.0));
      // The sine swings the intensity between -0.4 and 0.4, so the swirl turns one way and then
      // the other.
      if (auto s = swirl_.lock()) s->effectParams["intensity"] = float(0.4 * std::sin(t / 700.0));
    });
  }

  void destroy() override { e_.events.enterFrame.remove(frameListener_); }

 private:
  std::shared_ptr<Image> image(Group* parent, float x, float y, float w, float h) {
    auto im = e_.display.newImageRect(parent, kChecker, w, h);
    im->x = x;
    im->y = y;
    im->standIn = Color{0.6f, 0.6f, 0.6f, 1};
    return im;
  }

  // Text is white unless the caller replaces the fill afterwards, as create does for the title.
  std::shared_ptr<Text> label(Group* parent, const std::string& s, float x, float y, float size,
                              TextAlign a) {
    TextOptions o;
    o.text = s;
    o.x = x;
    o.y = y;
    o.fontSize = size;
    o.align = a;
    auto t = e_.display.newText(parent, o);
    t->fill = Paint::solid({1, 1, 1, 1});
    return t;
  }

  Engine& e_;
  // Weak, so the scene does not keep these objects alive once the display has let go of them.
  std::weak_ptr<Group> box_;
  std::weak_ptr<Image> swirl_;
  ListenerId frameListener_ = 0;
};

}  // namespace test_pattern_detail

void registerTestPattern(Engine& engine) {
  // The factory keeps a reference to the engine, so the engine must outlive the registration. Each
  // call of it makes a new scene object.
  engine.scenes.registerScene(kTestPatternScene, [&engine] {
    return std::make_shared<test_pattern_detail::TestPatternScene>(engine);
  });
}

void showTestPattern(Engine& engine) {
  // The check allows repeated calls without registering the name twice, and it leaves a scene
  // already registered under that name in place.
  if (!engine.scenes.has(kTestPatternScene)) registerTestPattern(engine);
  engine.scenes.gotoScene(kTestPatternScene);
}

}  // namespace eng
