// The image loader: the one place asset paths become display objects (images, sheets, sprites,
// smart sprites, shadows, masks), through the asset readers; a missing image becomes a stand-in.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/foundation/sprite_entry.hpp"

namespace vg {

class Foundation;
using eng::Json;

inline constexpr const char* kSpritesDataPath = "lib/img/sprites/spritesData.json";
inline constexpr const char* kSpritesFolder = "lib/img/sprites/";

// Stand-in sizes: resources/standins.json, {"default": [w, h], "sizes": {"path or folder/": [w, h]}}.
// An exact path wins, then the longest folder prefix, then the default.
struct StandIns {
  std::pair<float, float> defaultSize{48, 48};
  std::map<std::string, std::pair<float, float>> sizes;
  static StandIns fromJson(const Json& j);
  std::pair<float, float> sizeFor(const std::string& path) const;
};
// A stable colour from the path, so one missing image always looks the same.
eng::Color standInColor(const std::string& path);

class ImgLoader {
 public:
  explicit ImgLoader(Foundation& game);

  // Takes the readers from the shared state; the start-up calls it once, before anything is drawn.
  void setBundleReader();

  // An image at its natural size centred on (x, y), with fileName (vars) = path; outlined in debug mode.
  std::shared_ptr<eng::Image> createNewImage(const std::string& path, float x, float y,
                                             eng::Group* parent = nullptr, bool noDebugStroke = false);
  // createNewImage scaled to 0.4.
  std::shared_ptr<eng::Image> createNewImage05(const std::string& path, float x, float y,
                                               eng::Group* parent = nullptr);
  std::shared_ptr<eng::RectShape> createNewRect(float x, float y, float w, float h,
                                                eng::Group* parent = nullptr);
  std::shared_ptr<eng::Circle> createNewCircle(float x, float y, float radius, eng::Group* parent = nullptr);
  // A sprite on an explicit sheet description, started.
  std::shared_ptr<eng::Sprite> newSprite(const std::string& sheetPath, int frameCount, float frameWidth,
                                         float frameHeight, float sheetWidth, float sheetHeight,
                                         const std::string& sequenceName, eng::Group* parent,
                                         std::vector<eng::SpriteSequence> sequences);
  // A flat ground shadow on owner (a group or smart sprite), named "shadow" and flagged noColor.
  std::shared_ptr<eng::RectShape> creaOmbraGrp(eng::Group& owner, bool wide = false,
                                               std::optional<float> size = std::nullopt);
  // Wraps obj in a group carrying a wide shadow; the group takes obj's place, id and game data.
  std::shared_ptr<eng::Group> creaOmbra(const eng::ObjPtr& obj);
  static eng::ObjPtr shadowOf(const eng::Group& owner);
  void setMask(eng::DisplayObject& obj, const std::string& maskPath);
  void cleanCache();

  // A smart sprite of the sprite-data entry fileName, standing on (x, y).
  std::shared_ptr<SmartSprite> newSmartSprite(const std::string& fileName, const std::string& seq = {},
                                              eng::Group* parent = nullptr, float x = 0, float y = 0,
                                              const std::vector<std::string>& layerNames = {});
  // The sprite data, loaded at the first call and kept for the run.
  const Json& spritesData();
  // The entry of fileName, or null when the data has none.
  const Json* spriteEntry(const std::string& fileName);
  // The entry of fileName with its numbers checked (a stand-in when the data has none); its
  // problems are reported once, naming the data file.
  const SpriteEntry& checkedSpriteEntry(const std::string& fileName);

  // An image sheet of equal frames; a sheet whose file is missing still cuts its frames.
  std::shared_ptr<eng::ImageSheet> makeSheet(const std::string& path, int frameCount, float frameWidth,
                                             float frameHeight, float sheetWidth, float sheetHeight);
  const StandIns& standIns();
  // Stand-ins made so far (each path logged once).
  const std::set<std::string>& standInPaths() const { return standInLogged_; }

 private:
  std::shared_ptr<eng::Image> imageFromReader(const std::string& path, eng::Group* parent);
  void debugStroke(eng::DisplayObject& o) const;
  Foundation& game_;
  bool readersSet_ = false;
  std::optional<Json> spritesData_;
  std::map<std::string, SpriteEntry> checkedEntries_;
  std::optional<StandIns> standIns_;
  std::set<std::string> standInLogged_;
  std::set<std::string> missingSequenceLogged_;  // "file sequence"
};

}  // namespace vg
