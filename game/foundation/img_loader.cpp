#include "game/foundation/img_loader.hpp"

#include <cmath>
#include <cstdint>

#include "game/foundation/context.hpp"
#include "game/foundation/ui_kit.hpp"

namespace vg {

namespace {

constexpr const char* kImgLoaderStandInsFile = "standins.json";

// A stand-in is never bigger than this on a side: the content area is 400 x 200.
constexpr double kImgLoaderMaxStandInSide = 8192;

// Takes either [w, h] or {"w": w, "h": h}, with both sides above 0 and at most 8192. Anything else
// gives nothing, so [48, 0] is refused and the caller keeps the size it had.
std::optional<std::pair<float, float>> imgLoaderSize(const Json& v) {
  const Json* w = nullptr;
  const Json* h = nullptr;
  if (v.is_array() && v.size() >= 2) {
    w = &v[0];
    h = &v[1];
  } else if (v.is_object() && v.contains("w") && v.contains("h")) {
    w = &v["w"];
    h = &v["h"];
  }
  if (!w || !w->is_number() || !h->is_number()) return std::nullopt;
  const double dw = w->get<double>(), dh = h->get<double>();
  // The test is written as a negated "all in range" so that a NaN, which fails every comparison,
  // is refused too.
  if (!(dw > 0 && dh > 0 && dw <= kImgLoaderMaxStandInSide && dh <= kImgLoaderMaxStandInSide))
    return std::nullopt;
  return std::make_pair(float(dw), float(dh));
}

void imgLoaderPlace(eng::Display& display, eng::Group* parent, const eng::ObjPtr& o) {
  (parent ? *parent : display.stage()).insert(o);
}

// Centre of a group's own frame: a container's box lies around its anchor, a plain group has none.
float imgLoaderCentreY(const eng::Group& g) {
  // With anchorY 1 and height 100 this is -50: the origin lies on the bottom edge and the centre
  // 50 above it.
  if (g.kind() == eng::Kind::Container) return (0.5f - g.anchorY) * g.height;
  return 0;
}

}  // namespace

// --- stand-ins ---

StandIns StandIns::fromJson(const Json& j) {
  // Bad parts are skipped one by one: a wrong "default" leaves 48 x 48, and a wrong row in "sizes"
  // does not affect its neighbours.
  StandIns s;
  if (!j.is_object()) return s;
  if (auto it = j.find("default"); it != j.end())
    if (auto sz = imgLoaderSize(*it)) s.defaultSize = *sz;
  if (auto it = j.find("sizes"); it != j.end() && it->is_object())
    for (auto& [k, v] : it->items())
      if (auto sz = imgLoaderSize(v)) s.sizes[k] = *sz;
  return s;
}

// For "lib/img/a/b.png" the keys tried are the path itself, "lib/img/a/", "lib/img/" and "lib/",
// so folder keys in the table need their closing slash to match.
std::pair<float, float> StandIns::sizeFor(const std::string& path) const {
  if (auto it = sizes.find(path); it != sizes.end()) return it->second;
  // The longest folder that holds the path.
  std::string folder = path;
  while (true) {
    // The search starts at the last character but one, which skips the folder's own closing slash;
    // otherwise the same folder would be found again for ever.
    auto slash = folder.find_last_of('/', folder.empty() ? 0 : folder.size() - 2);
    // The length test ends the loop for a lone "/", which would otherwise be cut to itself without
    // end.
    if (folder.size() < 2 || slash == std::string::npos) break;
    folder.resize(slash + 1);
    if (auto it = sizes.find(folder); it != sizes.end()) return it->second;
  }
  return defaultSize;
}

eng::Color standInColor(const std::string& path) {
  // FNV-1a of the path picks one of a set of muted colours, so outlines show on any of them.
  static constexpr eng::Color kPalette[] = {
      {0.75f, 0.45f, 0.41f, 1}, {0.75f, 0.62f, 0.41f, 1}, {0.64f, 0.75f, 0.41f, 1}, {0.45f, 0.75f, 0.41f, 1},
      {0.41f, 0.75f, 0.58f, 1}, {0.41f, 0.71f, 0.75f, 1}, {0.41f, 0.54f, 0.75f, 1}, {0.5f, 0.41f, 0.75f, 1},
      {0.67f, 0.41f, 0.75f, 1}, {0.75f, 0.41f, 0.62f, 1}, {0.6f, 0.6f, 0.6f, 1},    {0.55f, 0.5f, 0.4f, 1}};
  std::uint32_t h = 2166136261u;
  // Reading the bytes as unsigned keeps those above 127 from being sign-extended before the XOR.
  // The multiplication wraps at 32 bits, which is defined for unsigned numbers and part of the
  // hash.
  for (unsigned char c : path) {
    h ^= c;
    h *= 16777619u;
  }
  return kPalette[h % (sizeof kPalette / sizeof kPalette[0])];
}

ImgLoader::ImgLoader(Foundation& game) : game_(game) {}

void ImgLoader::setBundleReader() { readersSet_ = true; }

const StandIns& ImgLoader::standIns() {
  if (!standIns_) {
    std::optional<Json> j;
    if (game_.loadsave.exists(kImgLoaderStandInsFile, Folder::resources))
      j = game_.loadsave.load(kImgLoaderStandInsFile, Folder::resources);
    // Without the file an empty Json goes in, and fromJson answers with the 48 x 48 default and no
    // rows. The result is stored either way, so the file is looked for once.
    standIns_ = StandIns::fromJson(j ? *j : Json());
  }
  return *standIns_;
}

// The first attempt uses the image's own size; only when it gives null is the object made again
// with an explicit size. That second call must return an object even without a file, since the
// next lines write to it.
std::shared_ptr<eng::Image> ImgLoader::imageFromReader(const std::string& path, eng::Group* parent) {
  const auto& reader = game_.bundle.BundleReader;
  auto img = reader ? reader->newImage(parent, path) : game_.engine.display.newImage(parent, path);
  if (img) return img;
  auto [w, h] = standIns().sizeFor(path);
  img = reader ? reader->newImageRect(parent, path, w, h)
               : game_.engine.display.newImageRect(parent, path, w, h);
  img->naturalWidth = w;
  img->naturalHeight = h;
  img->standIn = standInColor(path);
  // insert reports whether the path is new, so a missing image used in many places prints one
  // line. Smart sprites without data share this set.
  if (standInLogged_.insert(path).second)
    game_.util.print("missing image, using a stand-in " + std::to_string(int(w)) + "x" +
                     std::to_string(int(h)) + ": " + path);
  return img;
}

void ImgLoader::debugStroke(eng::DisplayObject& o) const {
  o.stroke = eng::Paint::solid({0.15f, 0.7f, 0.2f, 0.4f});
  o.strokeWidth = 2;
}

// The image is made without a parent, positioned and marked, and joins its parent or the stage
// last.
std::shared_ptr<eng::Image> ImgLoader::createNewImage(const std::string& path, float x, float y,
                                                      eng::Group* parent, bool noDebugStroke) {
  auto img = imageFromReader(path, nullptr);
  img->x = x;
  img->y = y;
  img->vars["fileName"] = path;
  if (game_.util.isDebug && !noDebugStroke) debugStroke(*img);
  imgLoaderPlace(game_.engine.display, parent, img);
  return img;
}

std::shared_ptr<eng::Image> ImgLoader::createNewImage05(const std::string& path, float x, float y,
                                                        eng::Group* parent) {
  auto img = createNewImage(path, x, y, parent);
  // Only the scale changes, so an image 100 wide shows 40 wide in its parent while its own width
  // stays 100.
  img->xScale = img->yScale = 0.4f;
  return img;
}

std::shared_ptr<eng::RectShape> ImgLoader::createNewRect(float x, float y, float w, float h,
                                                         eng::Group* parent) {
  auto r = game_.engine.display.newRect(nullptr, x, y, w, h);
  imgLoaderPlace(game_.engine.display, parent, r);
  return r;
}

std::shared_ptr<eng::Circle> ImgLoader::createNewCircle(float x, float y, float radius, eng::Group* parent) {
  auto c = game_.engine.display.newCircle(nullptr, x, y, radius);
  imgLoaderPlace(game_.engine.display, parent, c);
  return c;
}

// Describes the cuts only and does not open the file. Frames run left to right, then down, and
// sheetHeight is stored without limiting the number of rows.
std::shared_ptr<eng::ImageSheet> ImgLoader::makeSheet(const std::string& path, int frameCount,
                                                      float frameWidth, float frameHeight, float sheetWidth,
                                                      float sheetHeight) {
  auto sheet = std::make_shared<eng::ImageSheet>();
  sheet->path = path;
  sheet->sheetWidth = sheetWidth;
  sheet->sheetHeight = sheetHeight;
  // At least one frame per row keeps the division and remainder below valid when the sheet is
  // narrower than a frame or the frame width is 0. A partial column at the right edge is not
  // counted.
  int perRow = frameWidth > 0 ? std::max(1, int(sheetWidth / frameWidth)) : 1;
  for (int i = 0; i < frameCount; ++i) {
    eng::ImageSheet::Frame f;
    // With a sheet 256 wide and frames of 64 x 80 there are 4 per row, so i = 5 lands in column 1,
    // row 1, at (64, 80).
    float fx = float(i % perRow) * frameWidth, fy = float(i / perRow) * frameHeight;
    f.rect = {fx, fy, fx + frameWidth, fy + frameHeight};
    f.srcW = frameWidth;
    f.srcH = frameHeight;
    sheet->frames.push_back(f);
  }
  return sheet;
}

std::shared_ptr<eng::Sprite> ImgLoader::newSprite(const std::string& sheetPath, int frameCount,
                                                  float frameWidth, float frameHeight, float sheetWidth,
                                                  float sheetHeight, const std::string& sequenceName,
                                                  eng::Group* parent,
                                                  std::vector<eng::SpriteSequence> sequences) {
  auto sheet = makeSheet(sheetPath, frameCount, frameWidth, frameHeight, sheetWidth, sheetHeight);
  auto s = game_.engine.display.newSprite(nullptr, sheet, std::move(sequences));
  imgLoaderPlace(game_.engine.display, parent, s);
  // The sequence is chosen before play, so the sprite starts in it; an empty name leaves the
  // sprite's initial sequence.
  if (!sequenceName.empty()) s->setSequence(sequenceName);
  s->play();
  return s;
}

std::shared_ptr<eng::RectShape> ImgLoader::creaOmbraGrp(eng::Group& owner, bool wide,
                                                        std::optional<float> size) {
  float w, h;
  if (owner.kind() == eng::Kind::Container) {
    w = owner.width;
    h = owner.height;
  } else {
    // A plain group is measured by its present content, so the children must be in it before the
    // shadow is made.
    auto b = owner.contentBounds();
    w = b.width();
    h = b.height();
  }
  // For an owner 100 wide the side is 25, or 40 when wide. With 25 the rectangle is 37.5 x 25 and
  // the vertical scale of 0.07 flattens it to 1.75 high.
  float s = size ? *size : w / (wide ? 2.5f : 4.0f);
  // Two units above the lower edge: a container 80 high with anchorY 1 has its centre at -40,
  // which gives -40 + 40 - 2 = -2.
  float cy = imgLoaderCentreY(owner) + h / 2 - 2;
  auto shadow = game_.engine.display.newRect(&owner, 0, cy, 1.5f * s, s);
  shadow->fill = eng::Paint::solid({0, 0, 0, 0.5f});
  shadow->yScale = 0.07f;
  shadow->anchorY = 0.1f;
  shadow->name = "shadow";
  shadow->vars["noColor"] = true;
  return shadow;
}

// Searches direct children from the last to the first, so with several shadows the one latest in
// the list is returned; null when there is none.
eng::ObjPtr ImgLoader::shadowOf(const eng::Group& owner) {
  const auto& ch = owner.children();
  for (auto it = ch.rbegin(); it != ch.rend(); ++it)
    if ((*it)->name == "shadow") return *it;
  return nullptr;
}

std::shared_ptr<eng::Group> ImgLoader::creaOmbra(const eng::ObjPtr& obj) {
  if (!obj) return nullptr;
  // The parent is read before obj moves into the new group, because the insert below changes it.
  eng::Group* parent = obj->parent();
  auto g = game_.engine.display.newGroup(nullptr);
  imgLoaderPlace(game_.engine.display, parent, g);
  g->x = obj->x;
  g->y = obj->y;
  g->insert(obj);
  // The group now carries the position, so obj goes to its origin; leaving x and y would count
  // them twice. Rotation and scale stay on obj, and later moves must go to the returned group.
  obj->x = obj->y = 0;
  // Made after obj is inside, since the shadow's size comes from the group's content.
  creaOmbraGrp(*g, true);
  // The group stands in for the object from now on.
  if (auto it = obj->vars.find("id"); it != obj->vars.end()) g->vars["id"] = *it;
  if (auto it = obj->vars.find("objDef"); it != obj->vars.end()) g->vars["objDef"] = *it;
  g->name = obj->name;
  g->ext = obj->ext;
  return g;
}

// With a mask reader present the reader does the whole job and maskPath is not touched here;
// without one the path is simply stored on the object.
void ImgLoader::setMask(eng::DisplayObject& obj, const std::string& maskPath) {
  if (const auto& reader = game_.bundle.BundleReaderG) {
    reader->newMask(obj, maskPath);
    return;
  }
  obj.maskPath = maskPath;
}

// The renderer keeps what the next room shares and evicts by its memory budget, in both modes.
void ImgLoader::cleanCache() { game_.engine.renderer().trimTextures(); }

// --- smart sprites ---

const Json& ImgLoader::spritesData() {
  if (spritesData_) return *spritesData_;
  std::optional<Json> j;
  // The bundle is used only when it is switched on and a reader exists; otherwise the data comes
  // from the resources folder. A failed fetch leaves j empty and does not fall back to the folder.
  if (game_.util.zarBundleOn && game_.bundle.BundleReader) {
    if (auto bytes = game_.bundle.BundleReader->fetch(kSpritesDataPath)) j = eng::parseJson(*bytes);
  } else {
    j = game_.loadsave.load(kSpritesDataPath, Folder::resources);
  }
  if (!j || !j->is_array()) {
    game_.util.print(std::string("sprite data unreadable, no sprite has data: ") + kSpritesDataPath);
    j = Json::array();
  }
  spritesData_ = std::move(*j);
  return *spritesData_;
}

// The data is an array of objects keyed by file name, searched in order, and the first object
// value found wins. The pointer leads into the cached data, which is not replaced once loaded.
const Json* ImgLoader::spriteEntry(const std::string& fileName) {
  for (const auto& el : spritesData())
    if (el.is_object())
      if (auto it = el.find(fileName); it != el.end() && it->is_object()) return &*it;
  return nullptr;
}

// The reference stays good while other entries are added, because std::map does not move its
// elements; newSmartSprite relies on that.
const SpriteEntry& ImgLoader::checkedSpriteEntry(const std::string& fileName) {
  if (auto it = checkedEntries_.find(fileName); it != checkedEntries_.end()) return it->second;
  const Json* found = spriteEntry(fileName);
  // Declared outside the branch because found may point at it until readSpriteEntry has run.
  Json standInEntry;
  if (!found) {
    // Data the game lacks: a quiet stand-in keeps the room playable.
    auto [w, h] = standIns().sizeFor(std::string(kSpritesFolder) + fileName);
    standInEntry = Json{{"width", w}, {"height", h}, {"numFrames", 1}};
    if (standInLogged_.insert(std::string(kSpritesFolder) + fileName).second)
      game_.util.print("sprite without data, using a stand-in: " + fileName);
    found = &standInEntry;
  }
  std::vector<std::string> problems;
  SpriteEntry entry = readSpriteEntry(*found, problems);
  for (const auto& p : problems)
    game_.util.print(std::string("sprite data ") + kSpritesDataPath + ", " + fileName + ": " + p);
  return checkedEntries_.emplace(fileName, std::move(entry)).first->second;
}

namespace {

// The entry's sequences on the sheet of one layer: frames counted from 0, moved by the layer's shift.
// A frame the shift moves past the sheet is dropped.
std::vector<eng::SpriteSequence> imgLoaderSequences(const SpriteEntry& entry, int shift) {
  std::vector<eng::SpriteSequence> out = entry.animations;
  for (auto& s : out) {
    std::vector<int> frames;
    // The data counts frames from 1. With 12 frames and a shift of 6, frame 3 becomes 8, while
    // frame 7 would become 12, one past the last, and is dropped. A sequence can end up with no
    // frames.
    for (int f : s.frames)
      if (f - 1 + shift < entry.numFrames) frames.push_back(f - 1 + shift);
    s.frames = std::move(frames);
  }
  return out;
}

// Puts the layer name before each ".png": "hero.png" with layer "hat" gives "hero_hat.png". A name
// without ".png" comes back unchanged.
std::string imgLoaderLayerFile(const std::string& fileName, const std::string& layerName) {
  std::string out;
  const std::string ext = ".png";
  for (std::size_t i = 0; i < fileName.size();) {
    if (fileName.compare(i, ext.size(), ext) == 0) {
      out += "_" + layerName + ".png";
      i += ext.size();
    } else {
      out += fileName[i++];
    }
  }
  return out;
}

}  // namespace

// Builds a container with one sprite per layer, registers its methods, then places and starts it.
// Layers named by the caller each have a sheet file of their own; the entry's layers share one
// sheet and differ by a frame shift.
std::shared_ptr<SmartSprite> ImgLoader::newSmartSprite(const std::string& fileName, const std::string& seq,
                                                       eng::Group* parent, float x, float y,
                                                       const std::vector<std::string>& layerNames) {
  const SpriteEntry& entry = checkedSpriteEntry(fileName);
  const float fw = entry.width, fh = entry.height;
  const int numFrames = entry.numFrames;
  const float sw = entry.sheetContentWidth, sh = entry.sheetContentHeight;
  const std::vector<std::string>& entryLayers = entry.layers;
  const bool ownSheets = !layerNames.empty();
  std::vector<std::string> names = ownSheets ? layerNames : entryLayers;
  // A single unnamed layer stands for a sprite without layers, so the loop below makes at least
  // one sprite.
  if (names.empty()) names.push_back("");

  auto ss = std::make_shared<SmartSprite>(fw + 4, fh);
  ss->fileName = fileName;
  ss->vars["fileName"] = fileName;
  ss->anchorX = 0.5f;
  // The anchor is the middle of the bottom edge, so (x, y) is where the figure stands. It must be
  // set before centreY is computed, which is then -fh / 2.
  ss->anchorY = 1;
  const float centreY = imgLoaderCentreY(*ss);
  Foundation* game = &game_;
  // A function rather than a copied flag, so a change of stopAllSprites reaches sprites already
  // made.
  ss->stopAllSprites = [game] { return game->util.stopAllSprites; };
  // The callbacks below are stored in the sprite itself; a shared pointer in them would form a
  // cycle and the sprite would never be freed.
  std::weak_ptr<SmartSprite> weak = ss;
  ss->onMissingSequence = [this, weak, fileName](const std::string& name, std::function<void()> cb) {
    if (missingSequenceLogged_.insert(fileName + " " + name).second)
      game_.util.print("sprite " + fileName + " has no sequence " + name + ": it completes at once");
    // The callback goes through a timer of 0 rather than a direct call, so code waiting for the
    // end of a missing sequence still continues.
    if (cb) game_.util.makeTimer(0, std::move(cb), 1, weak);
  };

  for (std::size_t k = 0; k < names.size(); ++k) {
    std::string file = ownSheets ? imgLoaderLayerFile(fileName, names[k]) : fileName;
    auto sheet = makeSheet(std::string(kSpritesFolder) + file, numFrames, fw, fh, sw, sh);
    int shift = 0;
    // With 10 frames and 3 layers the shifts are 0, 3 and 7. Each is rounded from the full
    // product, so rounding errors do not add up from layer to layer.
    if (entryLayers.size() > 1)
      shift = int(std::lround(double(numFrames) / double(entryLayers.size()) * double(k)));
    auto sprite = game_.engine.display.newSprite(ss.get(), sheet, imgLoaderSequences(entry, shift));
    sprite->y = centreY;
    sprite->name = names[k];
    sprite->vars["layerName"] = names[k];
    ss->layers.push_back(sprite);
    ss->layerNames.push_back(names[k]);
  }

  // Operations first, sequence methods after, so a sequence named like an operation takes its place.
  auto op = [&](const std::string& name, std::function<void(SmartSprite&, eng::MethodCall&)> fn) {
    // A method called after the sprite is gone does nothing, and operations made this way return
    // null.
    ss->methods[name] = [weak, fn](eng::MethodCall& c) -> Json {
      if (auto s = weak.lock()) fn(*s, c);
      return nullptr;
    };
  };
  auto argName = [](const eng::MethodCall& c) {
    return !c.args.empty() && c.args[0].is_string() ? c.args[0].get<std::string>() : std::string();
  };
  op("setSequence", [argName](SmartSprite& s, eng::MethodCall& c) { s.setSequence(argName(c)); });
  op("pause", [](SmartSprite& s, eng::MethodCall&) { s.pause(); });
  op("play", [](SmartSprite& s, eng::MethodCall&) { s.play(); });
  // Written out instead of using op, because op discards what its function returns and this one
  // has to give back the sequence.
  ss->methods["currSeq"] = [weak](eng::MethodCall&) -> Json {
    if (auto s = weak.lock()) return s->currSeq();
    return nullptr;
  };
  op("playSeq", [argName](SmartSprite& s, eng::MethodCall& c) { s.playSeq(argName(c)); });
  op("playSeqForced", [argName](SmartSprite& s, eng::MethodCall& c) { s.playSeqForced(argName(c)); });
  for (const auto& a : entry.animations) {
    const std::string name = a.name;
    op(name, [name](SmartSprite& s, eng::MethodCall& c) { s.runSequenceMethod(name, c.callback); });
  }
  if (!ss->layers.empty()) {
    // Only the first layer reports its events, so a sequence shown on several layers is not
    // counted once per layer.
    ss->layers[0]->spriteListener = [weak](const eng::SpriteEvent& e) {
      if (auto s = weak.lock()) s->onLayerEvent(e.phase);
    };
  }
  // Registered after the sequence methods, so it replaces one of the same name. A missing or
  // non-numeric argument counts as 1.
  op("setFillColorGrp", [](SmartSprite& s, eng::MethodCall& c) {
    auto n = [&](std::size_t i, float d) {
      return i < c.args.size() && c.args[i].is_number() ? c.args[i].get<float>() : d;
    };
    s.setFillColorGrp(n(0, 1), n(1, 1), n(2, 1), n(3, 1));
  });
  // Runs when all methods are registered, but before the sprite has its position, its parent and
  // the requested sequence.
  if (ss->hasMethod("init")) ss->call("init");

  if (game_.util.isDebug) {
    auto r = game_.engine.display.newRect(ss.get(), 0, centreY, ss->width, ss->height);
    r->fill = eng::Paint::none();
    r->stroke = eng::Paint::solid({1, 0, 0, 1});
    r->strokeWidth = 2;
    r->vars["isDebugRect"] = true;
  }
  ss->x = x;
  ss->y = y;
  imgLoaderPlace(game_.engine.display, parent, ss);
  // Comes after init, so a requested sequence has the last word before play.
  if (!seq.empty()) ss->setSequence(seq);
  ss->play();
  ss->isSmartSprite = true;
  ss->vars["isSmartSprite"] = true;
  return ss;
}

}  // namespace vg
