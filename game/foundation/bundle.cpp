/*
 * Chooses between the asset archive and loose files, then hands out readers that fetch data and
 * make display objects through the engine. loadBundleReader makes the choice from util.zarBundleOn
 * and must run before BundleReader is dereferenced, since both pointers start out null. The
 * readers hold no asset data themselves: an opened archive is mounted in the engine's shared
 * resources, so its effect reaches beyond the reader that opened it.
 */
#include "game/foundation/bundle.hpp"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "engine/engine.hpp"
#include "game/foundation/context.hpp"

#ifndef VG_ARCHIVE_KEY
#define VG_ARCHIVE_KEY "48213"
#endif

namespace vg {

const char* archiveKey() { return VG_ARCHIVE_KEY; }

bool isValidArchiveKey(const std::string& key) {
  // "12345" passes; "1234" fails on its length and "1234a" on its last character.
  if (key.size() != 5) return false;
  for (char c : key)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

AssetReader::AssetReader(eng::Engine& engine, bool archive) : engine_(engine), archive_(archive) {}

bool AssetReader::open(const std::string& file, const std::string& key) {
  // These early returns mount nothing and leave open_ as it was; a loose-file reader always ends
  // here.
  if (!archive_ || !isValidArchiveKey(key) || !eng::Resources::isSafePath(file)) return false;
  const std::string& folder = engine_.resources.folder();
  if (folder.empty()) return false;
  open_ = engine_.resources.mountArchive((std::filesystem::path(folder) / file).string());
  return open_;
}

std::optional<std::string> AssetReader::fetch(const std::string& path) const {
  return engine_.resources.read(path);
}

std::shared_ptr<eng::Image> AssetReader::newImage(eng::Group* parent, const std::string& path) const {
  return engine_.display.newImage(parent, path);
}

std::shared_ptr<eng::Image> AssetReader::newImageRect(eng::Group* parent, const std::string& path, float w,
                                                      float h) const {
  return engine_.display.newImageRect(parent, path, w, h);
}

std::shared_ptr<eng::Emitter> AssetReader::newEmitter(eng::Group* parent, Json params) const {
  return engine_.display.newEmitter(parent, std::move(params));
}

void AssetReader::imagePaint(eng::DisplayObject& obj, const std::string& file) const {
  eng::Paint p;
  p.type = eng::Paint::Type::Image;
  p.image1 = file;
  obj.fill = p;
}

void AssetReader::compositePaint(eng::DisplayObject& obj, const std::string& file1,
                                 const std::string& file2) const {
  eng::Paint p;
  p.type = eng::Paint::Type::Composite;
  p.image1 = file1;
  p.image2 = file2;
  obj.fill = p;
}

void AssetReader::newMask(eng::DisplayObject& obj, const std::string& path) const { obj.maskPath = path; }

Bundle::Bundle(Foundation& game) : game_(game) {}

bool Bundle::archiveFileExists() const {
  const std::string& folder = game_.engine.resources.folder();
  if (folder.empty()) return false;
  std::error_code ec;
  // With the error_code overload a file system failure reads as false instead of throwing.
  return std::filesystem::is_regular_file(std::filesystem::path(folder) / kArchiveFile, ec);
}

void Bundle::enableSSLForBundle(AssetReader& reader) {
  if (game_.util.isEnabledSSLForBundle) reader.enableSSL();
}

void Bundle::loadBundleReader() {
  // zarBundleOn is read here just while BundleReader is null, so changing it after the first
  // successful call does not rebuild the readers.
  if (!BundleReader) {
    bool archive = game_.util.zarBundleOn;
    game_.util.print(std::string("_ZAR_BUNDLE_ON: ") + (archive ? "true" : "false"));
    if (archive) {
      auto reader = std::make_shared<AssetReader>(game_.engine, true);
      enableSSLForBundle(*reader);
      reader->setDebugMode(game_.util.isDebug);
      if (!reader->hasNewMask()) throw std::runtime_error("the archive reader cannot make masks");
      ++opens_;
      if (reader->open(kArchiveFile, archiveKey())) {
        BundleReader = reader;
        BundleReaderG = reader;
      } else if (game_.engine.resources.folder().empty()) {
        // Without a resource folder there are no loose files to fall back on, so the failure
        // cannot be absorbed here.
        throw std::runtime_error(std::string("the asset archive ") + kArchiveFile + " cannot be opened");
      } else {
        // A damaged archive is not the end of the game: the loose files beside it still play.
        game_.util.print(std::string(kArchiveFile) +
                         " cannot be opened as an archive: reading the loose resource folder");
        archive = false;
        // The shared flag has to follow the fallback: fill and Effects::effectParams test it later
        // to pick their path.
        game_.util.zarBundleOn = false;
      }
    }
    // A separate test, not an else, so that a failed archive open falls through to the loose
    // readers.
    if (!archive) {
      BundleReader = std::make_shared<AssetReader>(game_.engine, false);
      BundleReaderG = std::make_shared<AssetReader>(game_.engine, false);
    }
  }
  game_.gameSettings.logBreadcrumb("archivo a letto");
}

void Bundle::fill(eng::DisplayObject& obj, const eng::Paint& paint) {
  // In archive mode just image1 is carried over, into a fresh image paint; the other fields of
  // paint are not read.
  if (game_.util.zarBundleOn && BundleReader) {
    BundleReader->imagePaint(obj, paint.image1);
  } else {
    obj.fill = paint;
  }
}

}  // namespace vg
