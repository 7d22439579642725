#include "engine/render/gl_renderer.hpp"

#include <epoxy/gl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

#include "engine/core/json.hpp"
#include "engine/display/stand_in_label.hpp"
#include "engine/io/files.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/gl_frame.hpp"
#include "engine/render/gl_shaders.hpp"
#include "engine/render/gl_textures.hpp"
#include "engine/render/image_decode.hpp"
#include "engine/text/ttf_text.hpp"

namespace eng {

Letterbox computeLetterbox(int windowW, int windowH, float contentW, float contentH) {
  Letterbox lb;
  if (windowW <= 0 || windowH <= 0 || contentW <= 0 || contentH <= 0) return lb;
  lb.scale = std::min(float(windowW) / contentW, float(windowH) / contentH);
  lb.width = std::clamp(int(std::lround(contentW * lb.scale)), 1, windowW);
  lb.height = std::clamp(int(std::lround(contentH * lb.scale)), 1, windowH);
  lb.x = (windowW - lb.width) / 2;
  lb.y = (windowH - lb.height) / 2;
  return lb;
}

namespace gl_detail {

constexpr std::size_t kMaxBatchVertices = 6 * 8192;
// After a read of the frame (screenshot, capture), the next frames go through the canvas, so that
// reads frame after frame (tests) need no second drawing.
constexpr std::uint64_t kTargetKeepFrames = 2;
// A frame drawn again only where it changed: in at most this many rectangles (each one replays the
// batches that reach it), snapped to a grid of about this many cells across the canvas.
constexpr std::size_t kMaxRegions = 6;
constexpr int kRegionGridCells = 20;
// What drawing in regions costs against drawing all (the replays), and what copying the canvas into
// the window costs, in canvases of drawing: measured on llvmpipe.
constexpr double kRegionReplayCost = 1.1, kCanvasCopyCost = 1.0;
// Frames in a row that would have cost less in the canvas before frames go over to it.
constexpr int kCanvasAfterFrames = 3;
// A plain primitive this large (target pixels) draws in a batch of its own rather than an effect's.
constexpr float kOwnBatchPixels = 4096;
constexpr std::size_t kDefaultTextureBudget = std::size_t(256) << 20;
constexpr std::uint64_t kLabelKeepFrames = 120;
constexpr std::size_t kMaxLabels = 1024;
// A stand-in's name, in content units on screen: a size the game's screen still reads, at most as
// tall as this, and a share of the quad's height and width.
constexpr float kStandInLabelMin = 5, kStandInLabelMax = 14;
constexpr float kStandInLabelOfHeight = 0.4f, kStandInLabelOfWidth = 0.9f;
constexpr Color kStandInInk{0.08f, 0.08f, 0.08f, 1};
constexpr Color kSpriteStandIn{0.6f, 0.4f, 0.7f, 1};  // a sheet that cannot be read

// x' = a x + c y + tx, y' = b x + d y + ty
struct Mat {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  void apply(float x, float y, float& ox, float& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
  Mat operator*(const Mat& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  static Mat trs(float x, float y, float rotDeg, float sx, float sy) {
    float r = rotDeg * std::numbers::pi_v<float> / 180;
    float cs = rotDeg == 0 ? 1 : std::cos(r), sn = rotDeg == 0 ? 0 : std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  static Mat of(const DisplayObject& o) { return trs(o.x, o.y, o.rotation, o.xScale, o.yScale); }
  float scale() const { return std::sqrt(std::abs(a * d - b * c)); }
};

Mat worldOf(const DisplayObject* o) {
  Mat m;
  for (; o; o = o->parent()) m = Mat::of(*o) * m;
  return m;
}

std::uint8_t toByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

struct Program {
  GLuint id = 0;
  GLint uProj = -1, uZ = -1, uTime = -1, uTex0 = -1, uTex1 = -1, uMask = -1;
  bool failed = false;
  std::string log;
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
  void destroy() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    w = h = 0;
  }
  bool make(int width, int height) {
    destroy();
    w = width;
    h = height;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
};

struct Label {
  TexPtr tex;
  float w = 0, h = 0;  // content units
  std::uint64_t used = 0;
};

// What a text label was last drawn as, so an unchanged label finds its texture without a new key.
struct LabelMemo {
  std::string font, text;
  float fontSize = 0, wrapWidth = 0, width = 0, scale = 0;
  TextAlign align{};
  Label* label = nullptr;
};

// What a stand-in's name was last drawn as.
struct StandInMemo {
  std::string text;
  float w = 0, h = 0, scale = 0;
  Label* label = nullptr;
};

struct CachedImage {
  TexPtr tex;  // null: unreadable, remembered
  std::uint64_t used = 0;
};

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float area() const { return (x1 - x0) * (y1 - y0); }
};

struct StencilShape {
  std::vector<Vtx> verts;
  GLuint tex = 0;  // mask texture, 0 for a plain clip
};

}  // namespace gl_detail

using namespace gl_detail;

struct GlRenderer::Impl {
  GlRenderer& r;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  GLuint vao = 0, vbo = 0;
  Program base, stencil;
  Program flat;  // opaque primitives of one colour: no texture read
  std::map<std::string, Program, std::less<>> effects;
  unsigned effectsGen = 0;
  Atlas atlas{alive};
  TexPtr white, dot;  // on the atlas
  TexPtr white1;      // of its own: the second texture when there is none, plain clips
  static constexpr float kWholeRect[4] = {0, 0, 1, 1};
  const float* whiteRect = kWholeRect;
  float place[4] = {0, 0, 1, 1};  // the batch's current image in its texture, texels
  Target scene;
  std::map<std::string, CachedImage, std::less<>> images;
  std::map<std::string, CachedImage, std::less<>> ownImages;  // masks, second images of composites
  struct Provided {
    TexPtr tex;
    DecodedImage pixels;
  };
  std::map<std::string, Provided, std::less<>> provided;
  std::map<std::string, Label, std::less<>> labels;
  std::unordered_map<const Text*, LabelMemo> labelMemo;
  std::unordered_map<const DisplayObject*, StandInMemo> standInMemo;
  std::map<std::uint32_t, TexPtr> standInTexels;  // a stand-in colour as one texel, by its bytes
  int standInsDrawn = 0;                          // stand-ins drawn so far (groups name theirs)
  Color lastStandInTint;                          // the tint of the last of them
  std::size_t budget = kDefaultTextureBudget;
  std::uint64_t frame = 0;
  float timeSec = 0;
  float pixelScale = 1;  // target pixels per content unit
  float proj[4] = {1, 1, 0, 0};
  Box view;  // what the pass shows, content units: anything wholly outside is skipped
  Group* lastStage = nullptr;
  double lastTimeMs = 0;
  std::uint64_t targetUntil = 0;    // frames go through the canvas until this frame
  bool canvasHolds = false;         // the canvas holds the frame the window shows
  int cheaperFrames = 0;            // frames in a row that would have cost less in the canvas
  std::vector<PixelBox> changed;    // this frame's changes against the frame shown
  std::vector<PixelBox> triangles;  // the canvas box of each triangle of the frame being drawn

  // What the window shows, so that an equal frame is kept instead of drawn again.
  struct Shown {
    int winW = 0, winH = 0;
    Color background;
    float proj[4] = {};
    unsigned effectsGen = 0;
    std::uint64_t textureChanges = 0;
    bool operator==(const Shown&) const = default;
  };
  FrameRecord shownFrame;
  Shown shown;
  bool shownValid = false;
  bool kept = false;                 // the last frame was equal to the one shown: nothing was drawn
  std::uint64_t textureChanges = 0;  // textures made: an id may come back with other pixels
  struct Pass {
    GLuint fbo = 0;
    int fbW = 0, fbH = 0;  // the framebuffer: outside the pass's rectangle it is cleared black
    int x = 0, y = 0, w = 0, h = 0;
    Color clear;
  };
  Pass pass;

  // Batch state: the batch is rec.verts from batchStart on.
  FrameRecord rec;
  std::size_t batchStart = 0;
  const Program* prog = nullptr;
  BlendState blend = BlendState::Premultiplied;
  GLuint batchT0 = 0, batchT1 = 0;
  bool batchHasLargePlain = false;
  GLint windowDepthBits = 0;  // the canvas has 24
  // The stencil is tested only inside clips and masks, and cleared at a pass's first one.
  int stencilDepth = 0;
  bool stencilCleared = false;
  std::vector<StencilShape> stencils;

  explicit Impl(GlRenderer& owner) : r(owner) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    auto attr = [](GLuint i, GLint n, GLenum type, GLboolean norm, std::size_t off) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, n, type, norm, sizeof(Vtx), reinterpret_cast<const void*>(off));
    };
    attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(Vtx, x));
    attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(Vtx, u));
    attr(2, 4, GL_FLOAT, GL_FALSE, offsetof(Vtx, rx));
    attr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vtx, c));
    attr(4, 1, GL_FLOAT, GL_FALSE, offsetof(Vtx, tex));
    attr(5, 4, GL_FLOAT, GL_FALSE, offsetof(Vtx, p));
    attr(6, 4, GL_FLOAT, GL_FALSE, offsetof(Vtx, p) + 4 * sizeof(float));
    attr(7, 4, GL_FLOAT, GL_FALSE, offsetof(Vtx, img));
    build(base, glsl::baseFragmentSource());
    build(stencil, glsl::stencilFragmentSource());
    build(flat, glsl::flatFragmentSource());
    const std::uint8_t px[4] = {255, 255, 255, 255};
    white = atlas.add(1, 1, px);
    white1 = uploadTexture(1, 1, px, alive);
    // Default particle: a soft round dot.
    std::vector<std::uint8_t> d(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float dx = (float(x) + 0.5f - 16) / 16, dy = (float(y) + 0.5f - 16) / 16;
        float f = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        d[std::size_t(y * 32 + x) * 4 + 3] = toByte(f * f);
      }
    dot = atlas.add(32, 32, d.data());
    compileEffects();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &windowDepthBits);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
  }

  ~Impl() {
    labelMemo.clear();
    standInMemo.clear();
    standInTexels.clear();
    labels.clear();
    images.clear();
    ownImages.clear();
    provided.clear();
    white.reset();
    white1.reset();
    dot.reset();
    scene.destroy();
    for (auto& [_, p] : effects)
      if (p.id) glDeleteProgram(p.id);
    if (base.id) glDeleteProgram(base.id);
    if (stencil.id) glDeleteProgram(stencil.id);
    if (flat.id) glDeleteProgram(flat.id);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    *alive = false;
  }

  void build(Program& p, const std::string& fs) {
    p.id = glsl::buildProgram(glsl::vertexSource(), fs, p.log);
    p.failed = p.id == 0;
    if (!p.id) {
      std::fprintf(stderr, "shader: %s\n", p.log.c_str());
      return;
    }
    p.uProj = glGetUniformLocation(p.id, "u_proj");
    p.uZ = glGetUniformLocation(p.id, "u_z");
    p.uTime = glGetUniformLocation(p.id, "u_time");
    p.uTex0 = glGetUniformLocation(p.id, "u_tex0");
    p.uTex1 = glGetUniformLocation(p.id, "u_tex1");
    p.uMask = glGetUniformLocation(p.id, "u_mask");
    glUseProgram(p.id);
    if (p.uTex0 >= 0) glUniform1i(p.uTex0, 0);
    if (p.uTex1 >= 0) glUniform1i(p.uTex1, 1);
  }

  const Program* effectProgram(const std::string& name) {
    if (effectsGen != effectsGeneration()) {
      for (auto& [_, p] : effects)
        if (p.id) glDeleteProgram(p.id);
      effects.clear();
      effectsGen = effectsGeneration();
    }
    auto it = effects.find(name);
    if (it == effects.end()) {
      const EffectDef* def = findEffect(name);
      Program p;
      if (def) {
        build(p, glsl::effectFragmentSource(*def));
      } else {
        p.failed = true;
        p.log = "unknown effect " + name;
      }
      it = effects.emplace(name, std::move(p)).first;
    }
    return it->second.failed ? nullptr : &it->second;
  }

  void compileEffects() {
    for (const auto& name : effectNames()) effectProgram(name);
  }

  // ---- textures ----

  // Small images share atlas pages; large ones get a texture of their own.
  TexPtr makeTexture(const DecodedImage& img, bool own) {
    ++textureChanges;
    if (!own)
      if (auto t = atlas.add(img.width, img.height, img.rgba.data())) return t;
    return uploadTexture(img.width, img.height, img.rgba.data(), alive);
  }

  std::size_t textureBytes() const {
    std::size_t n = atlas.bytes();
    for (const auto* m : {&images, &ownImages})
      for (const auto& [_, c] : *m)
        if (c.tex) n += c.tex->bytes;
    return n;
  }

  // Over the budget, the images drawn least lately go, never one of this frame (or this preload).
  void trim() {
    atlas.dropEmptyPages();
    if (textureBytes() <= budget) return;
    struct Old {
      std::uint64_t used;
      std::map<std::string, CachedImage, std::less<>>* from;
      std::string path;
    };
    std::vector<Old> old;
    for (auto* m : {&images, &ownImages})
      for (const auto& [path, c] : *m)
        if (c.tex && c.used < frame) old.push_back({c.used, m, path});
    std::sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.used < b.used; });
    for (const auto& o : old) {
      o.from->erase(o.path);
      atlas.dropEmptyPages();
      if (textureBytes() <= budget) break;
    }
  }

  // `own`: a texture of its own (masks and second images sample the whole texture).
  TexPtr image(const std::string& path, bool own = false) {
    if (path.empty()) return nullptr;
    if (auto p = provided.find(path); p != provided.end() && !(own && p->second.tex->page))
      return p->second.tex;
    auto& cache = own ? ownImages : images;
    auto it = cache.find(path);
    if (it == cache.end()) {
      CachedImage c;
      if (auto p = provided.find(path); p != provided.end()) {
        // A provided image on the atlas, wanted whole: a texture of its own from the same pixels.
        c.tex = makeTexture(p->second.pixels, true);
      } else if (r.res_) {
        if (auto img = decodeResourceImage(*r.res_, path)) c.tex = makeTexture(*img, own);
      }
      it = cache.emplace(path, std::move(c)).first;
    }
    it->second.used = frame;
    return it->second.tex;
  }

  TexPtr particleTexture(const Emitter& e) {
    if (!e.textureFileName.empty())
      if (auto t = image(e.textureFileName)) return t;
    if (!e.textureData.empty()) {
      std::string key = "#particle:" + std::to_string(std::hash<std::string>{}(e.textureData));
      auto found = images.find(key);
      if (found == images.end()) {
        CachedImage c;
        if (auto img = decodeImage(e.textureData)) c.tex = makeTexture(*img, false);
        found = images.emplace(key, std::move(c)).first;
      }
      found->second.used = frame;
      if (found->second.tex) return found->second.tex;
    }
    return dot;
  }

  static TexPtr handleOf(const Image& img) { return std::static_pointer_cast<Tex>(img.texture); }

  // ---- batching ----

  void setProjection(float x0, float y0, float w, float h) {
    proj[0] = 2 / w;
    proj[1] = 2 / h;
    proj[2] = -1 - x0 * proj[0];
    proj[3] = -1 - y0 * proj[1];
  }

  static void applyBlend(BlendState b) {
    if (b == BlendState::Opaque) {
      glDisable(GL_BLEND);
      return;
    }
    glEnable(GL_BLEND);
    switch (b) {
      case BlendState::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendState::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
      default:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
  }

  bool isEffect(const Program* p) const { return p != &base && p != &flat; }

  void usePrograms(const Program& p, float time, float z = 0) {
    glUseProgram(p.id);
    if (p.uProj >= 0) glUniform4f(p.uProj, proj[0], proj[1], proj[2], proj[3]);
    if (p.uZ >= 0) glUniform1f(p.uZ, z);
    if (p.uTime >= 0) glUniform1f(p.uTime, time);
  }

  // Ends the batch: its vertices stay in the frame's stream, a command draws them.
  void flush() {
    auto& v = rec.verts;
    batchHasLargePlain = false;
    if (v.size() == batchStart || !prog) {
      v.resize(batchStart);
      return;
    }
    DrawCmd c;
    c.blend = blend;
    c.program = prog->id;
    c.programRef = prog;
    c.tex0 = batchT0;
    c.tex1 = isEffect(prog) ? batchT1 : 0;
    c.time = prog->uTime >= 0 ? timeSec : 0;
    c.first = std::uint32_t(batchStart);
    c.count = std::uint32_t(v.size() - batchStart);
    rec.cmds.push_back(c);
    batchStart = v.size();
  }

  // Draws the recorded frame: its pass's clear, then every command. Each frame gets a fresh store
  // of its own size: the driver never waits for an earlier draw still reading the old one.
  // `map`: content units to the pass's pixels, when the pass shows the content area.
  void submit(const CanvasMap* map = nullptr) {
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, pass.fbo);
    // The whole framebuffer at once, then the bars around the pass: a software rasteriser clears a
    // whole buffer for free but runs a scissored clear as a drawing.
    glDisable(GL_SCISSOR_TEST);
    const Color& k = pass.clear;
    glClearColor(k.r * k.a, k.g * k.a, k.b * k.a, k.a);
    // Each command needs a depth of its own.
    const int bits = pass.fbo ? 24 : windowDepthBits;
    const bool depthFits = bits >= 24 || (bits > 2 && rec.cmds.size() + 1 < (std::size_t(1) << (bits - 2)));
    const Hidden hidden = map && depthFits ? hiddenUnder(rec, *map) : Hidden{};
    if (hidden.any()) {
      glDepthMask(GL_TRUE);
      glClearDepth(1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    if (k.r != 0 || k.g != 0 || k.b != 0 || k.a != 1) {
      glClearColor(0, 0, 0, 1);
      const int bars[4][4] = {{0, 0, pass.fbW, pass.y},
                              {0, pass.y + pass.h, pass.fbW, pass.fbH - pass.y - pass.h},
                              {0, pass.y, pass.x, pass.h},
                              {pass.x + pass.w, pass.y, pass.fbW - pass.x - pass.w, pass.h}};
      for (const auto& b : bars)
        if (b[2] > 0 && b[3] > 0) {
          glScissor(b[0], b[1], b[2], b[3]);
          glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glViewport(pass.x, pass.y, pass.w, pass.h);
    glScissor(pass.x, pass.y, pass.w, pass.h);
    glDisable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (rec.cmds.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rec.verts.size() * sizeof(Vtx)), rec.verts.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(vao);
    // Pictures drawn opaque outside clips go first, in order: under them the batches before them
    // never show, so those that write depth hide the fragments of earlier batches, which come next
    // in order with the depth test. Depth runs with the painter's order, later nearer.
    const float n = float(rec.cmds.size() + 1);
    auto zOf = [&](std::size_t i) { return 1 - 2 * float(i + 1) / n; };
    if (hidden.any()) {
      glDepthFunc(GL_ALWAYS);
      glDepthMask(GL_TRUE);
      for (std::size_t i = 0; i < rec.cmds.size(); ++i)
        if (hidden.first[i]) {
          if (hidden.occluder[i])
            glEnable(GL_DEPTH_TEST);
          else
            glDisable(GL_DEPTH_TEST);
          replayBatch(rec.cmds[i], rec.cmds[i].first, rec.cmds[i].count, zOf(i));
        }
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_LEQUAL);
    }
    for (std::size_t i = 0; i < rec.cmds.size(); ++i) {
      const DrawCmd& c = rec.cmds[i];
      if (hidden.any()) {
        if (hidden.first[i]) continue;
        if (hidden.tested[i])
          glEnable(GL_DEPTH_TEST);
        else
          glDisable(GL_DEPTH_TEST);
      }
      if (c.kind == DrawCmd::Kind::Batch)
        replayBatch(c, c.first, c.count, zOf(i));
      else
        replayStencil(c, c.first, c.count);
    }
    glDisable(GL_DEPTH_TEST);
  }

  // Draws the recorded frame again inside `regions` of the canvas only, each cleared first: there
  // the pixels come out as a whole drawing's, since every triangle reaching them is drawn in order.
  void submitRegions(const std::vector<PixelBox>& regions, const CanvasMap& map) {
    triangles.resize(rec.verts.size() / 3);
    for (std::size_t t = 0; t < triangles.size(); ++t) triangles[t] = map.box(&rec.verts[3 * t], 3);
    glBindFramebuffer(GL_FRAMEBUFFER, pass.fbo);
    glViewport(pass.x, pass.y, pass.w, pass.h);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rec.verts.size() * sizeof(Vtx)), rec.verts.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(vao);
    const Color& k = pass.clear;
    for (const PixelBox& b : regions) {
      glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
      glClearColor(k.r * k.a, k.g * k.a, k.b * k.a, k.a);
      glClear(GL_COLOR_BUFFER_BIT);
      for (const DrawCmd& c : rec.cmds) {
        // Only the span of the batch's triangles that reach the region.
        std::uint32_t t0 = c.first / 3, t1 = (c.first + c.count) / 3, lo = t1, hi = t0;
        for (std::uint32_t t = t0; t < t1; ++t)
          if (triangles[t].meets(b)) {
            lo = std::min(lo, t);
            hi = t + 1;
          }
        const std::uint32_t first = lo * 3, count = hi > lo ? (hi - lo) * 3 : 0;
        // A stencil step changes what the batches after it may draw, here or not.
        if (c.kind != DrawCmd::Kind::Batch)
          replayStencil(c, first, count);
        else if (count)
          replayBatch(c, first, count);
      }
      glDisable(GL_STENCIL_TEST);
    }
  }

  void replayBatch(const DrawCmd& c, std::uint32_t first, std::uint32_t count, float z = 0) {
    const auto& p = *static_cast<const Program*>(c.programRef);
    applyBlend(c.blend);
    usePrograms(p, c.time, z);
    if (isEffect(&p)) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, c.tex1);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.tex0);
    glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(count));
  }

  // Makes the batch ready for a primitive of texture t0 drawn plainly (`effect` null) or with an
  // effect program (and its second texture t1); returns the primitive's vertex flags. A batch holds
  // one texture and one blend state; plain primitives join an effect's batch with the effect off,
  // and a plain batch takes on the first effect that comes along.
  // `pixels`: the primitive's size on the target; a large plain one keeps out of effect batches,
  // since the software rasteriser runs the effect's program for every pixel of its batch.
  float bind(const Program* effect, BlendMode b, const Tex& tex0, GLuint t1 = 0, bool opaque = false,
             float pixels = 0) {
    if (rec.verts.size() - batchStart >= kMaxBatchVertices) flush();
    const GLuint t0 = tex0.id;
    place[0] = float(tex0.x);
    place[1] = float(tex0.y);
    place[2] = float(tex0.w);
    place[3] = float(tex0.h);
    BlendState bs = opaque                     ? BlendState::Opaque
                    : b == BlendMode::Multiply ? BlendState::Multiply
                    : b == BlendMode::Screen   ? BlendState::Screen
                                               : BlendState::Premultiplied;
    float flags = b == BlendMode::Add && !opaque ? 2.0f : 0.0f;
    // An opaque plain colour reads no texture: the software rasteriser's costliest step a pixel.
    const Program* plain = bs == BlendState::Opaque && &tex0 == white.get() && flat.id ? &flat : &base;
    bool fits = prog && bs == blend && t0 == batchT0;
    const bool large = pixels >= kOwnBatchPixels;
    if (effect) {
      GLuint want1 = t1 ? t1 : white1->id;
      fits = fits && (prog == effect ? batchT1 == want1 : prog == &base && !batchHasLargePlain);
      if (!fits) flush();
      prog = effect;
      batchT1 = want1;
      flags += 1;
    } else if (!fits || (prog == &flat && plain != &flat) || (large && isEffect(prog))) {
      flush();
      prog = plain;
    }
    if (!effect && large) batchHasLargePlain = true;
    blend = bs;
    batchT0 = t0;
    return flags;
  }

  // ---- stencil ----

  void drawStencil(const StencilShape& s, DrawCmd::Kind kind) {
    flush();
    prog = nullptr;  // the next primitive rebinds
    DrawCmd c;
    c.kind = kind;
    c.clearStencil = stencilDepth == 0 && !stencilCleared;
    stencilCleared = true;
    c.stencilDepth = stencilDepth;
    c.program = stencil.id;
    c.tex0 = s.tex;
    c.first = std::uint32_t(rec.verts.size());
    c.count = std::uint32_t(s.verts.size());
    rec.verts.insert(rec.verts.end(), s.verts.begin(), s.verts.end());
    rec.cmds.push_back(c);
    batchStart = rec.verts.size();
  }

  // Writes a shape into the stencil, then tests against the level it leaves (none at level 0).
  void replayStencil(const DrawCmd& c, std::uint32_t first, std::uint32_t count) {
    const bool up = c.kind == DrawCmd::Kind::StencilUp;
    if (c.stencilDepth == 0) {
      if (c.clearStencil) {
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
      }
      glEnable(GL_STENCIL_TEST);
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_EQUAL, c.stencilDepth, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, up ? GL_INCR : GL_DECR);
    usePrograms(stencil, 0);
    glUniform1i(stencil.uMask, c.tex0 ? 1 : 0);
    applyBlend(BlendState::Premultiplied);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.tex0 ? c.tex0 : white1->id);
    if (count) glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(count));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    const int after = c.stencilDepth + (up ? 1 : -1);
    glStencilFunc(GL_EQUAL, after, 0xFF);
    if (after == 0) glDisable(GL_STENCIL_TEST);
  }

  void pushStencil(StencilShape s) {
    drawStencil(s, DrawCmd::Kind::StencilUp);
    ++stencilDepth;
    stencils.push_back(std::move(s));
  }

  void popStencil() {
    if (stencils.empty()) return;
    drawStencil(stencils.back(), DrawCmd::Kind::StencilDown);
    stencils.pop_back();
    --stencilDepth;
  }

  // ---- geometry ----

  void put(std::vector<Vtx>& out, const Mat& m, float lx, float ly, float u, float v, const float rect[4],
           const Color& c, float tex, const float* p, float ow, float oh) const {
    Vtx q;
    m.apply(lx, ly, q.x, q.y);
    q.u = u;
    q.v = v;
    q.rx = rect[0];
    q.ry = rect[1];
    q.rw = rect[2];
    q.rh = rect[3];
    q.c[0] = toByte(c.r);
    q.c[1] = toByte(c.g);
    q.c[2] = toByte(c.b);
    q.c[3] = toByte(c.a);
    q.tex = tex;
    if (p)
      std::memcpy(q.p, p, sizeof(q.p));
    else
      std::memset(q.p, 0, sizeof(q.p));
    q.ow = ow;
    q.oh = oh;
    std::memcpy(q.img, place, sizeof(q.img));
    out.push_back(q);
  }

  struct Look {
    const float* rect;
    const Color* colors;  // TL, BL, BR, TR
    float tex = 0;
    const float* params = nullptr;
    float ow = 0, oh = 0;
  };

  // Corners TL, BL, BR, TR in local units (already offset).
  void quad(std::vector<Vtx>& out, const Mat& m, const float xs[4], const float ys[4], const Look& k) {
    const float us[4] = {0, 0, 1, 1}, vs[4] = {0, 1, 1, 0};
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
      put(out, m, xs[i], ys[i], us[i], vs[i], k.rect, k.colors[i], k.tex, k.params, k.ow, k.oh);
  }

  static void corners(float x0, float y0, float x1, float y1, const CornerOffsets* off, float xs[4],
                      float ys[4]) {
    xs[0] = xs[1] = x0, xs[2] = xs[3] = x1;
    ys[0] = ys[3] = y0, ys[1] = ys[2] = y1;
    if (off) {
      xs[0] += off->x1, ys[0] += off->y1;
      xs[1] += off->x2, ys[1] += off->y2;
      xs[2] += off->x3, ys[2] += off->y3;
      xs[3] += off->x4, ys[3] += off->y4;
    }
  }

  void rectQuad(std::vector<Vtx>& out, const Mat& m, float x0, float y0, float x1, float y1,
                const CornerOffsets* off, const Look& k) {
    float xs[4], ys[4];
    corners(x0, y0, x1, y1, off, xs, ys);
    quad(out, m, xs, ys, k);
  }

  // ---- culling ----

  static Box boxOf(const Mat& m, const float xs[4], const float ys[4]) {
    Box b;
    for (int i = 0; i < 4; ++i) {
      float x, y;
      m.apply(xs[i], ys[i], x, y);
      if (i == 0 || x < b.x0) b.x0 = x;
      if (i == 0 || x > b.x1) b.x1 = x;
      if (i == 0 || y < b.y0) b.y0 = y;
      if (i == 0 || y > b.y1) b.y1 = y;
    }
    return b;
  }

  static Box boxOf(const Mat& m, float x0, float y0, float x1, float y1) {
    float xs[4], ys[4];
    corners(x0, y0, x1, y1, nullptr, xs, ys);
    return boxOf(m, xs, ys);
  }

  // Wholly outside the view (widened by `margin` content units).
  bool outside(const Box& b, float margin = 0) const {
    return b.x1 + margin < view.x0 || b.x0 - margin > view.x1 || b.y1 + margin < view.y0 ||
           b.y0 - margin > view.y1;
  }

  // A large opaque picture drawn plainly needs no blending: its own batch, without reading the target.
  bool opaqueDraw(const Box& b, const Tex* t, BlendMode blendMode, const Color cs[4]) const {
    if (blendMode != BlendMode::Normal || (t && !t->opaque)) return false;
    for (int i = 0; i < 4; ++i)
      if (cs[i].a < 1) return false;
    return b.area() >= (view.x1 - view.x0) * (view.y1 - view.y0) / 16;
  }

  // A convex outline filled from its centre; uv follows the bounds.
  void fan(const Mat& m, const std::vector<std::pair<float, float>>& pts, float x0, float y0, float w,
           float h, float cx, float cy, const Look& k) {
    auto uv = [&](float x, float y, float& u, float& v) {
      u = w != 0 ? (x - x0) / w : 0;
      v = h != 0 ? (y - y0) / h : 0;
    };
    Color c = k.colors[0];
    for (std::size_t i = 0; i < pts.size(); ++i) {
      auto [ax, ay] = pts[i];
      auto [bx, by] = pts[(i + 1) % pts.size()];
      float u, v;
      uv(cx, cy, u, v);
      put(rec.verts, m, cx, cy, u, v, k.rect, c, k.tex, k.params, k.ow, k.oh);
      uv(ax, ay, u, v);
      put(rec.verts, m, ax, ay, u, v, k.rect, c, k.tex, k.params, k.ow, k.oh);
      uv(bx, by, u, v);
      put(rec.verts, m, bx, by, u, v, k.rect, c, k.tex, k.params, k.ow, k.oh);
    }
  }

  // A band between an outline and the same outline moved along its normals.
  void ring(const Mat& m, const std::vector<std::pair<float, float>>& pts,
            const std::vector<std::pair<float, float>>& normals, float width, const Color& c) {
    float tex = bind(nullptr, BlendMode::Normal, *white);
    const float* rect = whiteRect;
    float h = width / 2;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      std::size_t j = (i + 1) % pts.size();
      float ax = pts[i].first, ay = pts[i].second, bx = pts[j].first, by = pts[j].second;
      float anx = normals[i].first * h, any = normals[i].second * h;
      float bnx = normals[j].first * h, bny = normals[j].second * h;
      float xs[4] = {ax - anx, ax + anx, bx + bnx, bx - bnx};
      float ys[4] = {ay - any, ay + any, by + bny, by - bny};
      const Color cs[4] = {c, c, c, c};
      quad(rec.verts, m, xs, ys, Look{rect, cs, tex});
    }
  }

  static void outline(float x0, float y0, float x1, float y1, float radius,
                      std::vector<std::pair<float, float>>& pts,
                      std::vector<std::pair<float, float>>& normals) {
    radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
    if (radius <= 0) {
      pts = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
      const float s = 1.41421356f;
      normals = {{-s, -s}, {-s, s}, {s, s}, {s, -s}};
      return;
    }
    const int seg = 6;
    const float pi = std::numbers::pi_v<float>;
    // Clockwise on screen (y down): top-left, top-right, bottom-right, bottom-left.
    const float cs[4][3] = {{x0 + radius, y0 + radius, pi},
                            {x1 - radius, y0 + radius, 1.5f * pi},
                            {x1 - radius, y1 - radius, 0},
                            {x0 + radius, y1 - radius, 0.5f * pi}};
    for (const auto& c : cs)
      for (int i = 0; i <= seg; ++i) {
        float a = c[2] + (pi / 2) * float(i) / float(seg);
        float nx = std::cos(a), ny = std::sin(a);
        pts.emplace_back(c[0] + nx * radius, c[1] + ny * radius);
        normals.emplace_back(nx, ny);
      }
  }

  // ---- drawing ----

  void gradientColors(const Paint& p, float alpha, Color out[4], const Color* first = nullptr) {
    Color a = first ? *first : p.color, b = p.color2;
    a.a *= alpha;
    b.a *= alpha;
    if (p.type != Paint::Type::Gradient) {
      out[0] = out[1] = out[2] = out[3] = a;
      return;
    }
    // TL, BL, BR, TR
    using Dir = Paint::Direction;
    if (p.direction == Dir::Up) std::swap(a, b);
    if (p.direction == Dir::Left || p.direction == Dir::Right) {
      if (p.direction == Dir::Left) std::swap(a, b);
      out[0] = out[1] = a;
      out[2] = out[3] = b;
    } else {
      out[0] = out[3] = a;
      out[1] = out[2] = b;
    }
  }

  void drawStroke(const DisplayObject& o, const Mat& m, float alpha, float x0, float y0, float x1, float y1,
                  float radius) {
    if (o.strokeWidth <= 0 || o.stroke.type == Paint::Type::None) return;
    Color c = o.stroke.color;
    c.a *= alpha;
    std::vector<std::pair<float, float>> pts, normals;
    if (o.kind() == Kind::Circle) {
      const int n = 48;
      float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rr = (x1 - x0) / 2;
      for (int i = 0; i < n; ++i) {
        float a = -2 * std::numbers::pi_v<float> * float(i) / float(n);
        pts.emplace_back(cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        normals.emplace_back(std::cos(a), std::sin(a));
      }
    } else {
      outline(x0, y0, x1, y1, radius, pts, normals);
    }
    if (outside(boxOf(m, x0, y0, x1, y1), o.strokeWidth)) return;
    ring(m, pts, normals, o.strokeWidth, c);
  }

  // Texture, its rect and the second texture for an object's fill paint (images, shapes).
  struct Source {
    TexPtr t0, t1;
    float rect[4] = {0, 0, 1, 1};
  };

  void sourceFromPaint(const Paint& p, Source& s) {
    if (p.type == Paint::Type::Image) s.t0 = image(p.image1);
    if (p.type == Paint::Type::Composite) {
      s.t0 = image(p.image1);
      s.t1 = image(p.image2, true);
    }
  }

  static void setRect(Source& s, const Tex& t, const std::optional<Rect2>& frame) {
    if (t.flipped) {
      s.rect[0] = 0, s.rect[1] = 1, s.rect[2] = 1, s.rect[3] = -1;
      return;
    }
    if (frame && t.w > 0 && t.h > 0) {
      s.rect[0] = frame->xMin / float(t.w);
      s.rect[1] = frame->yMin / float(t.h);
      s.rect[2] = frame->width() / float(t.w);
      s.rect[3] = frame->height() / float(t.h);
    }
  }

  // Draws a textured (or white) quad with the object's fill effect when it has one.
  void texturedQuad(const DisplayObject& o, const Mat& m, const Source& s, float x0, float y0, float x1,
                    float y1, const Color cs[4], BlendMode blendMode) {
    float xs[4], ys[4];
    corners(x0, y0, x1, y1, &o.corners, xs, ys);
    Box box = boxOf(m, xs, ys);
    if (outside(box)) return;
    const Tex& t0 = s.t0 ? *s.t0 : *white;
    const float* rect = s.rect;
    const Program* ep = o.effect.empty() ? nullptr : effectProgram(o.effect);
    if (ep) {
      const EffectDef* def = findEffect(o.effect);
      float params[6] = {};
      if (def) effectParamValues(*def, o.effectParams, params);
      float flags = bind(ep, blendMode, t0, s.t1 ? s.t1->id : 0);
      quad(rec.verts, m, xs, ys, Look{rect, cs, flags, params, o.width, o.height});
      return;
    }
    float flags = bind(nullptr, blendMode, t0, 0, opaqueDraw(box, s.t0.get(), blendMode, cs),
                       box.area() * pixelScale * pixelScale);
    quad(rec.verts, m, xs, ys, Look{rect, cs, flags});
  }

  // A missing picture: a quad of its colour with an outline and its name. `tint` is what the picture
  // would be multiplied by (fill and alpha, corners TL, BL, BR, TR); with an effect the colour is
  // the picture the effect reads.
  void drawStandIn(const DisplayObject& o, const Mat& m, Color c, const Color tint[4], float x0, float y0,
                   float x1, float y1, const std::string* label) {
    float xs[4], ys[4];
    corners(x0, y0, x1, y1, &o.corners, xs, ys);
    Box box = boxOf(m, xs, ys);
    float edgeWidth = std::max(0.5f, 1 / pixelScale);
    if (outside(box, edgeWidth)) return;
    auto times = [](const Color& a, const Color& b) {
      return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    };
    if (o.effect.empty()) {
      Color cs[4];
      for (int i = 0; i < 4; ++i) cs[i] = times(c, tint[i]);
      float flags = bind(nullptr, o.blendMode, *white, 0, opaqueDraw(box, nullptr, o.blendMode, cs),
                         box.area() * pixelScale * pixelScale);
      quad(rec.verts, m, xs, ys, Look{whiteRect, cs, flags});
    } else {
      Source s;
      s.t0 = standInTexel(c);
      texturedQuad(o, m, s, x0, y0, x1, y1, tint, o.blendMode);
    }
    Color edge = times(Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a}, tint[0]);
    std::vector<std::pair<float, float>> pts, normals;
    outline(x0, y0, x1, y1, 0, pts, normals);
    ring(m, pts, normals, edgeWidth, edge);
    ++standInsDrawn;
    lastStandInTint = tint[0];
    if (label) drawStandInLabel(o, m, *label, x0, y0, x1, y1, tint);
  }

  // A stand-in's name, centred on its box, in ink tinted like the picture.
  void drawStandInLabel(const DisplayObject& o, const Mat& m, const std::string& label, float x0, float y0,
                        float x1, float y1, const Color tint[4]) {
    Label* l = standInLabelFor(o, label, x1 - x0, y1 - y0, m);
    if (!l || !l->tex) return;
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float xs[4], ys[4];
    corners(cx - l->w / 2, cy - l->h / 2, cx + l->w / 2, cy + l->h / 2, nullptr, xs, ys);
    if (outside(boxOf(m, xs, ys))) return;
    // A mirrored picture still shows its name the right way round.
    if (m.a * m.d - m.b * m.c < 0) {
      if (m.a < 0) {
        std::swap(xs[0], xs[3]);
        std::swap(xs[1], xs[2]);
      } else {
        std::swap(ys[0], ys[1]);
        std::swap(ys[3], ys[2]);
      }
    }
    Color ink[4];
    for (int i = 0; i < 4; ++i)
      ink[i] = {kStandInInk.r * tint[i].r, kStandInInk.g * tint[i].g, kStandInInk.b * tint[i].b, tint[i].a};
    float flags = bind(nullptr, o.blendMode, *l->tex);
    quad(rec.verts, m, xs, ys, Look{kWholeRect, ink, flags});
  }

  void drawImage(const Image& o, const Mat& m, float alpha) {
    float x0 = -o.anchorX * o.width, y0 = -o.anchorY * o.height, x1 = x0 + o.width, y1 = y0 + o.height;
    Source s;
    if (o.fill.type == Paint::Type::Image || o.fill.type == Paint::Type::Composite)
      sourceFromPaint(o.fill, s);
    if (!s.t0) s.t0 = o.texture ? handleOf(o) : image(o.path);
    Color tint = o.fill.type == Paint::Type::None ? Color{} : o.fill.color;
    Color cs[4];
    gradientColors(o.fill, alpha, cs, &tint);
    if (!s.t0) {
      if (o.standIn) drawStandIn(o, m, *o.standIn, cs, x0, y0, x1, y1, standInLabelOf(o));
      return;
    }
    setRect(s, *s.t0, o.frameRect);
    texturedQuad(o, m, s, x0, y0, x1, y1, cs, o.blendMode);
    drawStroke(o, m, alpha, x0, y0, x1, y1, 0);
  }

  void drawSprite(const Sprite& o, const Mat& m, float alpha) {
    float x0 = -o.anchorX * o.width, y0 = -o.anchorY * o.height;
    const ImageSheet& sh = o.sheet();
    int f = o.sheetFrame();
    Source s;
    s.t0 = image(sh.path);
    Color c = o.fill.type == Paint::Type::None ? Color{} : o.fill.color;
    c.a *= alpha;
    Color cs[4] = {c, c, c, c};
    if (f < 0 || std::size_t(f) >= sh.frames.size() || !s.t0) {
      if (!s.t0)
        drawStandIn(o, m, kSpriteStandIn, cs, x0, y0, x0 + o.width, y0 + o.height, standInLabelOf(o));
      return;
    }
    const auto& fr = sh.frames[std::size_t(f)];
    float sx = fr.srcW > 0 ? o.width / fr.srcW : 1, sy = fr.srcH > 0 ? o.height / fr.srcH : 1;
    float qx0 = x0 + fr.offX * sx, qy0 = y0 + fr.offY * sy;
    float qx1 = qx0 + fr.rect.width() * sx, qy1 = qy0 + fr.rect.height() * sy;
    if (fr.srcW <= 0) qx0 = x0, qy0 = y0, qx1 = x0 + o.width, qy1 = y0 + o.height;
    setRect(s, *s.t0, fr.rect);
    texturedQuad(o, m, s, qx0, qy0, qx1, qy1, cs, o.blendMode);
  }

  void drawShape(const DisplayObject& o, const Mat& m, float alpha) {
    float x0 = -o.anchorX * o.width, y0 = -o.anchorY * o.height, x1 = x0 + o.width, y1 = y0 + o.height;
    if (o.fill.type != Paint::Type::None) {
      Source s;
      sourceFromPaint(o.fill, s);
      if (s.t0) setRect(s, *s.t0, std::nullopt);
      Color cs[4];
      gradientColors(o.fill, alpha, cs);
      if (o.fill.type == Paint::Type::Image || o.fill.type == Paint::Type::Composite) {
        Color c = o.fill.color;
        c.a *= alpha;
        cs[0] = cs[1] = cs[2] = cs[3] = c;
      }
      if (o.kind() == Kind::Rect) {
        texturedQuad(o, m, s, x0, y0, x1, y1, cs, o.blendMode);
      } else {
        std::vector<std::pair<float, float>> pts, normals;
        if (o.kind() == Kind::Circle) {
          const int n = 48;
          float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rr = (x1 - x0) / 2;
          for (int i = 0; i < n; ++i) {
            float a = -2 * std::numbers::pi_v<float> * float(i) / float(n);
            pts.emplace_back(cx + std::cos(a) * rr, cy + std::sin(a) * rr);
          }
        } else {
          outline(x0, y0, x1, y1, static_cast<const RectShape&>(o).cornerRadius, pts, normals);
        }
        if (!outside(boxOf(m, x0, y0, x1, y1))) {
          const Tex& t0 = s.t0 ? *s.t0 : *white;
          const Program* ep = o.effect.empty() ? nullptr : effectProgram(o.effect);
          float params[6] = {};
          if (ep)
            if (const EffectDef* def = findEffect(o.effect)) effectParamValues(*def, o.effectParams, params);
          float flags = bind(ep, o.blendMode, t0, ep && s.t1 ? s.t1->id : 0);
          fan(m, pts, x0, y0, o.width, o.height, (x0 + x1) / 2, (y0 + y1) / 2,
              Look{s.rect, cs, flags, ep ? params : nullptr, o.width, o.height});
        }
      }
    }
    float radius = o.kind() == Kind::RoundedRect ? static_cast<const RectShape&>(o).cornerRadius : 0;
    drawStroke(o, m, alpha, x0, y0, x1, y1, radius);
  }

  void drawLine(const Line& o, const Mat& m, float alpha) {
    if (o.points.size() < 2 || o.strokeWidth <= 0 || o.stroke.type == Paint::Type::None) return;
    Color c = o.stroke.color;
    c.a *= alpha;
    const Color cs[4] = {c, c, c, c};
    const float* rect = whiteRect;
    float tex = bind(nullptr, o.blendMode, *white);
    float h = o.strokeWidth / 2;
    for (std::size_t i = 0; i + 1 < o.points.size(); ++i) {
      auto [ax, ay] = o.points[i];
      auto [bx, by] = o.points[i + 1];
      float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
      if (len <= 0) continue;
      // Extended by half the width at both ends so joints close.
      float ux = dx / len * h, uy = dy / len * h, nx = -uy, ny = ux;
      float xs[4] = {ax - ux + nx, ax - ux - nx, bx + ux - nx, bx + ux + nx};
      float ys[4] = {ay - uy + ny, ay - uy - ny, by + uy - ny, by + uy + ny};
      quad(rec.verts, m, xs, ys, Look{rect, cs, tex});
    }
  }

  // The pixel scale a label is rasterised at for an object drawn through m.
  float labelScale(const Mat& m) const {
    return std::clamp(std::round(pixelScale * m.scale() * 4) / 4, 1.0f, 16.0f);
  }

  // The label texture of a text, made once per text, font, size, box and scale. `onAtlas`: small
  // labels share an atlas page, so they join the batch of the pictures around them.
  Label& labelOf(const std::string& text, const std::string& font, float fontSize, float wrapWidth,
                 TextAlign align, float width, float scale, bool onAtlas = false) {
    std::string key = font;
    key += '\x1f' + std::to_string(fontSize) + '\x1f' + std::to_string(wrapWidth) + '\x1f' +
           std::to_string(int(align)) + '\x1f' + std::to_string(width) + '\x1f' + std::to_string(scale) +
           (onAtlas ? "\x1f\x1f" : "\x1f");
    key += text;
    auto it = labels.find(key);
    if (it == labels.end()) {
      Label l;
      TextLayout layout = r.fonts_->layout(text, font, fontSize, wrapWidth);
      if (auto img = r.fonts_->rasterize(layout, fontSize, scale, align, width)) {
        if (onAtlas) l.tex = atlas.add(img->width, img->height, img->rgba.data());
        if (!l.tex) l.tex = uploadTexture(img->width, img->height, img->rgba.data(), alive);
        ++textureChanges;
        l.w = float(img->width) / scale;
        l.h = float(img->height) / scale;
      }
      it = labels.emplace(std::move(key), std::move(l)).first;
    }
    it->second.used = frame;
    return it->second;
  }

  Label* labelFor(const Text& o, const Mat& m) {
    if (!r.fonts_ || o.text().empty()) return nullptr;
    float scale = labelScale(m);
    LabelMemo& memo = labelMemo[&o];
    if (memo.label && memo.scale == scale && memo.fontSize == o.fontSize && memo.wrapWidth == o.wrapWidth &&
        memo.width == o.width && memo.align == o.align && memo.font == o.font && memo.text == o.text()) {
      memo.label->used = frame;
      return memo.label;
    }
    Label& l = labelOf(o.text(), o.font, o.fontSize, o.wrapWidth, o.align, o.width, scale);
    memo = LabelMemo{o.font, o.text(), o.fontSize, o.wrapWidth, o.width, scale, o.align, &l};
    return &l;
  }

  // The name on a stand-in quad of w x h local units drawn through m.
  Label* standInLabelFor(const DisplayObject& o, const std::string& text, float w, float h, const Mat& m) {
    const float s = m.scale();
    if (!r.fonts_ || text.empty() || !(w > 0 && h > 0 && s > 0)) return nullptr;
    const float scale = labelScale(m);
    StandInMemo& memo = standInMemo[&o];
    if (memo.label && memo.scale == scale && memo.w == w && memo.h == h && memo.text == text) {
      memo.label->used = frame;
      return memo.label;
    }
    // On screen: a share of the quad's height, narrowed to its width, never below the readable size.
    float onScreen = std::clamp(h * s * kStandInLabelOfHeight, kStandInLabelMin, kStandInLabelMax);
    const float wide = r.fonts_->layout(text, {}, onScreen / s, 0).width * s;
    if (wide > w * s * kStandInLabelOfWidth)
      onScreen = std::max(kStandInLabelMin, onScreen * w * s * kStandInLabelOfWidth / wide);
    const float size = std::max(0.25f, std::round(onScreen / s * 4) / 4);
    Label& l = labelOf(text, {}, size, 0, TextAlign::Center, 0, scale, true);
    memo = StandInMemo{text, w, h, scale, &l};
    return &l;
  }

  // The colour of a stand-in as one texel on the atlas: a picture of that colour, for the effects.
  TexPtr standInTexel(const Color& c) {
    const std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    std::uint32_t key = std::uint32_t(px[0]) | std::uint32_t(px[1]) << 8 | std::uint32_t(px[2]) << 16 |
                        std::uint32_t(px[3]) << 24;
    TexPtr& t = standInTexels[key];
    if (!t) {
      t = atlas.add(1, 1, px);
      ++textureChanges;
    }
    return t;
  }

  void drawText(const Text& o, const Mat& m, float alpha) {
    Label* found = labelFor(o, m);
    if (!found || !found->tex) return;
    Label& l = *found;
    float x0 = -o.anchorX * o.width, y0 = -o.anchorY * o.height;
    float h = l.h;
    Source s;
    s.t0 = l.tex;
    if (o.boxHeight > 0 && o.boxHeight < h) {
      s.rect[3] = o.boxHeight / h;
      h = o.boxHeight;
    }
    Color cs[4];
    gradientColors(o.fill.type == Paint::Type::None ? Paint::solid({}) : o.fill, alpha, cs);
    texturedQuad(o, m, s, x0, y0, x0 + l.w, y0 + h, cs, o.blendMode);
  }

  void drawEmitter(const Emitter& e, const Mat& m, float alpha) {
    if (e.particles().empty()) return;
    TexPtr t = particleTexture(e);
    BlendMode bm = e.blendMode;
    if (bm == BlendMode::Normal) {
      auto num = [&](const char* k, int d) {
        auto it = e.params().find(k);
        return it != e.params().end() && it->is_number() ? it->get<int>() : d;
      };
      int src = num("blendFuncSource", GL_SRC_ALPHA),
          dst = num("blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA);
      if (dst == GL_ONE)
        bm = BlendMode::Add;
      else if (src == GL_DST_COLOR || src == GL_ZERO)
        bm = BlendMode::Multiply;
      else if (dst == GL_ONE_MINUS_SRC_COLOR)
        bm = BlendMode::Screen;
    }
    const float* rect = kWholeRect;
    for (const auto& q : e.particles()) {
      if (q.size <= 0) continue;
      Mat pm = m * Mat::trs(q.x, q.y, q.rotation, 1, 1);
      if (outside(boxOf(pm, -q.size / 2, -q.size / 2, q.size / 2, q.size / 2))) continue;
      float tex = bind(nullptr, bm, *t);
      Color c = q.color;
      c.a *= alpha;
      const Color cs[4] = {c, c, c, c};
      float h = q.size / 2;
      float xs[4] = {-h, -h, h, h}, ys[4] = {-h, h, h, -h};
      quad(rec.verts, pm, xs, ys, Look{rect, cs, tex});
    }
  }

  StencilShape stencilQuad(const Mat& m, float x0, float y0, float x1, float y1, const Tex* mask) {
    StencilShape s;
    const Color c{};
    const Color cs[4] = {c, c, c, c};
    float rect[4] = {0, 0, 1, 1};
    if (mask && mask->flipped) rect[1] = 1, rect[3] = -1;
    rectQuad(s.verts, m, x0, y0, x1, y1, nullptr, Look{rect, cs});
    s.tex = mask ? mask->id : 0;
    return s;
  }

  void draw(const DisplayObject& o, const Mat& parent, float parentAlpha) {
    if (!o.isVisible || o.alpha <= 0) return;
    const float alpha = parentAlpha * o.alpha;
    const Mat m = parent * Mat::of(o);
    bool masked = false;
    if (!o.maskPath.empty()) {
      // The mask hides everything outside its picture; an unreadable mask hides nothing.
      if (TexPtr mt = image(o.maskPath, true)) {
        float cx = o.isGroup() ? 0 : (0.5f - o.anchorX) * o.width;
        float cy = o.isGroup() ? 0 : (0.5f - o.anchorY) * o.height;
        Mat mm = m * Mat::trs(cx + o.maskX, cy + o.maskY, 0, o.maskScaleX, o.maskScaleY);
        float w = float(mt->w), h = float(mt->h);
        pushStencil(stencilQuad(mm, -w / 2, -h / 2, w / 2, h / 2, mt.get()));
        masked = true;
      }
    }
    switch (o.kind()) {
      case Kind::Group:
      case Kind::Container: {
        const auto& g = static_cast<const Group&>(o);
        bool clip = g.clips;
        if (clip) {
          float x0 = -o.anchorX * o.width, y0 = -o.anchorY * o.height;
          pushStencil(stencilQuad(m, x0, y0, x0 + o.width, y0 + o.height, nullptr));
        }
        const int standInsBefore = standInsDrawn;
        for (const auto& c : g.children())
          if (c) draw(*c, m, alpha);
        if (standInsDrawn > standInsBefore)
          if (const std::string* label = standInLabelOf(o)) {
            float x0 = -o.anchorX * o.width, y0 = -o.anchorY * o.height;
            const Color tint[4] = {lastStandInTint, lastStandInTint, lastStandInTint, lastStandInTint};
            drawStandInLabel(o, m, *label, x0, y0, x0 + o.width, y0 + o.height, tint);
          }
        if (clip) popStencil();
        break;
      }
      case Kind::Image:
        drawImage(static_cast<const Image&>(o), m, alpha);
        break;
      case Kind::Sprite:
        drawSprite(static_cast<const Sprite&>(o), m, alpha);
        break;
      case Kind::Rect:
      case Kind::RoundedRect:
      case Kind::Circle:
        drawShape(o, m, alpha);
        break;
      case Kind::Line:
        drawLine(static_cast<const Line&>(o), m, alpha);
        break;
      case Kind::Text:
        drawText(static_cast<const Text&>(o), m, alpha);
        break;
      case Kind::Emitter:
        drawEmitter(static_cast<const Emitter&>(o), m, alpha);
        break;
    }
    if (masked) popStencil();
  }

  // Records a pass into the rectangle (x, y, w, h) of framebuffer `fbo` (fbW x fbH), cleared
  // first; submit() draws it.
  void beginPass(GLuint fbo, int fbW, int fbH, int x, int y, int w, int h, const Color& clear) {
    pass = Pass{fbo, fbW, fbH, x, y, w, h, clear};
    stencilDepth = 0;
    stencilCleared = false;
    stencils.clear();
    prog = nullptr;
    rec.clear();
    batchStart = 0;
  }

  std::vector<std::uint8_t> readTarget(const Target& t) const {
    std::vector<std::uint8_t> px(std::size_t(t.w) * std::size_t(t.h) * 4);
    if (!t.fbo) return px;
    glFinish();  // as in contentPixel
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom to top.
    std::vector<std::uint8_t> rows(px.size());
    std::size_t stride = std::size_t(t.w) * 4;
    for (int y = 0; y < t.h; ++y)
      std::memcpy(rows.data() + std::size_t(y) * stride, px.data() + std::size_t(t.h - 1 - y) * stride,
                  stride);
    return rows;
  }

  // A copy of a target's colour as a texture of its own.
  TexPtr copyTarget(const Target& t) {
    ++textureChanges;
    auto tex = std::make_shared<Tex>();
    tex->w = tex->texW = t.w;
    tex->h = tex->texH = t.h;
    tex->bytes = std::size_t(t.w) * std::size_t(t.h) * 4;
    tex->flipped = true;
    tex->contextAlive = alive;
    glGenTextures(1, &tex->id);
    glBindTexture(GL_TEXTURE_2D, tex->id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFinish();  // as in contentPixel
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, t.w, t.h);
    return tex;
  }

  void evictLabels() {
    // Memos of texts gone are cleared now and then.
    if (labelMemo.size() > 4 * labels.size() + 256) labelMemo.clear();
    if (standInMemo.size() > 4 * labels.size() + 256) standInMemo.clear();
    if (labels.size() < 64) return;
    // Labels not drawn lately go; a flood of new texts keeps only the last two frames' worth.
    std::uint64_t keep = labels.size() > kMaxLabels ? 1 : kLabelKeepFrames;
    bool erased = false;
    for (auto it = labels.begin(); it != labels.end();)
      if (it->second.used + keep < frame) {
        it = labels.erase(it);
        erased = true;
      } else {
        ++it;
      }
    if (erased) {
      labelMemo.clear();
      standInMemo.clear();
    }
  }

  // Loads what drawing the tree will need: textures, labels, effect programs. Invisible objects too,
  // since they may be shown later.
  void prepare(const DisplayObject& o, const Mat& parent) {
    const Mat m = parent * Mat::of(o);
    if (!o.maskPath.empty()) image(o.maskPath, true);
    if (!o.effect.empty()) effectProgram(o.effect);
    if (o.fill.type == Paint::Type::Image || o.fill.type == Paint::Type::Composite) {
      Source s;
      sourceFromPaint(o.fill, s);
    }
    switch (o.kind()) {
      case Kind::Group:
      case Kind::Container:
        for (const auto& c : static_cast<const Group&>(o).children())
          if (c) prepare(*c, m);
        break;
      case Kind::Image: {
        const auto& img = static_cast<const Image&>(o);
        if (!img.texture && !image(img.path) && img.standIn)
          if (const std::string* label = standInLabelOf(img))
            standInLabelFor(img, *label, img.width, img.height, m);
        break;
      }
      case Kind::Sprite: {
        const auto& sp = static_cast<const Sprite&>(o);
        if (!image(sp.sheet().path))
          if (const std::string* label = standInLabelOf(sp))
            standInLabelFor(sp, *label, sp.width, sp.height, m);
        break;
      }
      case Kind::Text:
        labelFor(static_cast<const Text&>(o), m);
        break;
      case Kind::Emitter:
        particleTexture(static_cast<const Emitter&>(o));
        break;
      default:
        break;
    }
  }

  // Draws the frame straight into the window, or into the canvas (`scene`, then copied into the
  // window) while someone reads frames back or when that costs less: a canvas that holds the last
  // frame needs drawing again only where this one differs, and the copy costs about one canvas of
  // the plainest drawing. A frame equal to the last one is kept: nothing is drawn, no present.
  void renderFrame(Group& stage, double timeMs, bool wantCanvas) {
    auto [winW, winH] =
        r.drawableSize_ ? r.drawableSize_() : std::pair<int, int>{int(r.contentW_), int(r.contentH_)};
    Letterbox lb = computeLetterbox(winW, winH, r.contentW_, r.contentH_);
    if (lb.width <= 0 || lb.height <= 0) return;
    ++frame;
    timeSec = float(timeMs / 1000.0);
    pixelScale = lb.scale;
    lastStage = &stage;
    lastTimeMs = timeMs;
    view = {0, 0, r.contentW_, r.contentH_};
    const int y0 = winH - lb.y - lb.height;
    if (scene.w != lb.width || scene.h != lb.height) canvasHolds = false;
    beginPass(0, winW, winH, lb.x, y0, lb.width, lb.height, r.background_);
    // Content y runs down; the target's y runs up.
    setProjection(0, r.contentH_, r.contentW_, -r.contentH_);
    draw(stage, Mat{}, 1);
    flush();
    Shown now{winW, winH, r.background_, {proj[0], proj[1], proj[2], proj[3]}, effectsGen, textureChanges};
    const CanvasMap map{float(lb.width) / r.contentW_, float(lb.height) / r.contentH_, lb.width, lb.height};
    const bool comparable = shownValid && now == shown && changedBoxes(shownFrame, rec, map, changed);
    kept = comparable && changed.empty() && (canvasHolds || !wantCanvas);
    r.drawCalls_ = int(rec.cmds.size());
    if (kept) {
      evictLabels();
      return;
    }
    bool toCanvas = wantCanvas, partial = false;
    std::vector<PixelBox> regions;
    if (comparable) {
      regions = joinBoxes(changed, map, std::max(16, lb.width / kRegionGridCells), kMaxRegions);
      long long px = 0;
      for (const PixelBox& b : regions) px += b.area();
      const double all = drawnCanvases(rec, map), share = double(px) / (double(lb.width) * lb.height);
      const bool cheaper = all * share * kRegionReplayCost + kCanvasCopyCost < all;
      cheaperFrames = cheaper ? cheaperFrames + 1 : 0;
      partial = canvasHolds && (wantCanvas || cheaper);
      // Going over to the canvas costs a whole drawing and a copy: only for changes that stay small.
      toCanvas = toCanvas || partial || cheaperFrames >= kCanvasAfterFrames;
    } else {
      cheaperFrames = 0;
    }
    if (toCanvas) {
      if (scene.w != lb.width || scene.h != lb.height) scene.make(lb.width, lb.height);
      pass = Pass{scene.fbo, scene.w, scene.h, 0, 0, scene.w, scene.h, r.background_};
      if (partial)
        submitRegions(regions, map);
      else
        submit(&map);
      glDisable(GL_SCISSOR_TEST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, winW, winH);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, lb.width, lb.height, lb.x, y0, lb.x + lb.width, y0 + lb.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      submit(&map);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    canvasHolds = toCanvas;
    shownValid = true;
    std::swap(rec, shownFrame);
    shown = now;
    evictLabels();
  }

  // Reads want the frame in the canvas: the last frame drawn again there when it is not.
  void needTarget() {
    targetUntil = frame + kTargetKeepFrames;
    if (!canvasHolds && lastStage) renderFrame(*lastStage, lastTimeMs, true);
  }
};

GlRenderer::GlRenderer(std::function<std::pair<int, int>()> drawableSize, float contentW, float contentH)
    : drawableSize_(std::move(drawableSize)), contentW_(contentW), contentH_(contentH) {
#ifdef __GLIBC__
  // A software rasteriser takes textures and targets from malloc. With glibc's moving threshold,
  // once one is freed the next ones come from the heap, which room changes leave in pieces that
  // stay resident; mapped on their own, freed ones go back at once.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  impl_ = std::make_unique<Impl>(*this);
}

GlRenderer::~GlRenderer() = default;

Letterbox GlRenderer::letterbox() const {
  auto [w, h] = drawableSize_ ? drawableSize_() : std::pair<int, int>{int(contentW_), int(contentH_)};
  return computeLetterbox(w, h, contentW_, contentH_);
}

void GlRenderer::render(Group& stage, double timeMs) {
  impl_->renderFrame(stage, timeMs, impl_->frame < impl_->targetUntil);
}

void GlRenderer::preload(const DisplayObject& root) {
  Impl& d = *impl_;
  ++d.frame;  // what the room uses counts as newer than anything drawn before
  Letterbox lb = letterbox();
  if (lb.width > 0) d.pixelScale = lb.scale;
  d.compileEffects();
  d.prepare(root, worldOf(root.parent()));
  d.trim();
}

void GlRenderer::trimTextures() { impl_->trim(); }

bool GlRenderer::frameKept() const { return impl_->kept; }

void GlRenderer::invalidate() { impl_->shownValid = false; }

void GlRenderer::setTextureBudget(std::size_t bytes) {
  impl_->budget = bytes;
  impl_->trim();
}

std::size_t GlRenderer::textureBytes() const { return impl_->textureBytes(); }

// Reading draws the last frame again when it went straight to the window: the state of the renderer
// changes, what it shows does not.
std::vector<std::uint8_t> GlRenderer::readContent(int& width, int& height) const {
  impl_->needTarget();
  width = impl_->scene.w;
  height = impl_->scene.h;
  return impl_->readTarget(impl_->scene);
}

std::array<std::uint8_t, 4> GlRenderer::contentPixel(float cx, float cy) const {
  impl_->needTarget();
  const Target& t = impl_->scene;
  std::array<std::uint8_t, 4> out{0, 0, 0, 0};
  if (!t.fbo) return out;
  int px = std::clamp(int(cx / contentW_ * float(t.w)), 0, t.w - 1);
  int py = std::clamp(int(cy / contentH_ * float(t.h)), 0, t.h - 1);
  // Mesa's software drivers can hand back the previous frame here unless drawing has finished.
  glFinish();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(px, t.h - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

bool GlRenderer::screenshot(const std::string& pngPath) {
  int w = 0, h = 0;
  auto px = readContent(w, h);
  if (w <= 0 || h <= 0) return false;
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return writePng(pngPath, w, h, px.data());
}

std::shared_ptr<Image> GlRenderer::captureScreen(Display& display) {
  auto img = std::make_shared<Image>();
  img->width = img->naturalWidth = display.metrics.contentWidth;
  img->height = img->naturalHeight = display.metrics.contentHeight;
  impl_->needTarget();
  if (impl_->scene.fbo) img->texture = std::static_pointer_cast<void>(impl_->copyTarget(impl_->scene));
  return img;
}

bool GlRenderer::saveAsPng(DisplayObject& obj, const std::string& pngPath) {
  Impl& d = *impl_;
  Rect2 b = obj.contentBounds();
  if (b.width() <= 0 || b.height() <= 0) return false;
  float scale = std::max(1.0f, d.pixelScale);
  int w = std::clamp(int(std::ceil(b.width() * scale)), 1, 8192);
  int h = std::clamp(int(std::ceil(b.height() * scale)), 1, 8192);
  Target t;
  if (!t.make(w, h)) {
    t.destroy();
    return false;
  }
  float keepScale = d.pixelScale;
  d.pixelScale = scale;
  Box keepView = d.view;
  d.view = {b.xMin, b.yMin, b.xMax, b.yMax};
  d.beginPass(t.fbo, w, h, 0, 0, w, h, Color{0, 0, 0, 0});
  d.setProjection(b.xMin, b.yMax, b.width(), -b.height());
  d.draw(obj, worldOf(obj.parent()), 1);
  d.submit();
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  d.view = keepView;
  auto px = d.readTarget(t);
  t.destroy();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  d.pixelScale = keepScale;
  // The target holds premultiplied colour; PNG wants it straight.
  for (std::size_t i = 0; i < px.size(); i += 4) {
    unsigned a = px[i + 3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k)
      px[i + std::size_t(k)] = std::uint8_t(std::min(255u, (px[i + std::size_t(k)] * 255u + a / 2) / a));
  }
  return writePng(pngPath, w, h, px.data());
}

void GlRenderer::dropTextures(const std::string& path) {
  if (path.empty()) {
    impl_->images.clear();
    impl_->ownImages.clear();
    impl_->labelMemo.clear();
    impl_->standInMemo.clear();
    impl_->labels.clear();
  } else {
    impl_->images.erase(path);
    impl_->ownImages.erase(path);
  }
  impl_->atlas.dropEmptyPages();
}

bool GlRenderer::compileEffect(const std::string& name, std::string* log) {
  const Program* p = impl_->effectProgram(name);
  if (!p && log) {
    auto it = impl_->effects.find(name);
    *log = it == impl_->effects.end() ? "" : it->second.log;
  }
  return p != nullptr;
}

void GlRenderer::provideImage(const std::string& path, const DecodedImage& img) {
  if (img.width <= 0 || img.height <= 0) return;
  auto& p = impl_->provided[path];
  p.tex.reset();
  p.tex = impl_->makeTexture(img, false);
  p.pixels = img;
  impl_->ownImages.erase(path);
}

std::size_t GlRenderer::cachedTextures() const { return impl_->images.size(); }
std::size_t GlRenderer::cachedLabels() const { return impl_->labels.size(); }

}  // namespace eng
