// The asset-archive switch: decides once whether images, data files, emitters and sounds come from
// the archive "data.bin" or from loose files, and holds the two readers every loader uses.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"
#include "engine/display/emitter.hpp"

namespace eng {
class Engine;
}

namespace vg {

class Foundation;
using eng::Json;

inline constexpr const char* kArchiveFile = "data.bin";

// The build's archive key: five decimal digits passed as text, the same for packing and opening
// (set with -DVG_ARCHIVE_KEY="\"nnnnn\""). Our archives are plain zips, so the key changes nothing.
const char* archiveKey();
bool isValidArchiveKey(const std::string& key);

// A reader over the engine's resources (PhysFS). In archive mode it reads data.bin, mounted in front
// of the loose folder; otherwise loose files only. The image reader (`BundleReader`) makes images,
// paints and emitters; the sheet reader (`BundleReaderG`) masks. In archive mode both are one object.
class AssetReader {
 public:
  AssetReader(eng::Engine& engine, bool archive);

  bool isArchive() const { return archive_; }
  // Mounts the archive file of the resource folder; false when it is missing or not a zip.
  bool open(const std::string& file, const std::string& key);
  bool isOpen() const { return open_; }

  // The bytes of one entry; nothing when missing.
  std::optional<std::string> fetch(const std::string& path) const;

  std::shared_ptr<eng::Image> newImage(eng::Group* parent, const std::string& path) const;
  std::shared_ptr<eng::Image> newImageRect(eng::Group* parent, const std::string& path, float w,
                                           float h) const;
  std::shared_ptr<eng::Emitter> newEmitter(eng::Group* parent, Json params) const;
  void imagePaint(eng::DisplayObject& obj, const std::string& file) const;
  void compositePaint(eng::DisplayObject& obj, const std::string& file1, const std::string& file2) const;
  void newMask(eng::DisplayObject& obj, const std::string& path) const;
  bool hasNewMask() const { return true; }

  void setDebugMode(bool on) { debug_ = on; }
  bool debugMode() const { return debug_; }
  // Decryption switch. Nothing is encrypted in our archives; the flag is kept so it can be checked.
  void enableSSL() { ssl_ = true; }
  bool sslEnabled() const { return ssl_; }

 private:
  eng::Engine& engine_;
  bool archive_;
  bool open_ = false;
  bool debug_ = false;
  bool ssl_ = false;
};

class Bundle {
 public:
  explicit Bundle(Foundation& game);

  // Makes the readers on the first call (archive mode from the shared state's zarBundleOn) and keeps
  // them for the run; later calls open nothing. An archive that cannot be opened throws.
  void loadBundleReader();
  // Switches the reader's decryption on only when the shared state asks for it (the loader says no).
  void enableSSLForBundle(AssetReader& reader);
  // An image paint for obj: through the archive reader in archive mode, otherwise the paint itself.
  void fill(eng::DisplayObject& obj, const eng::Paint& paint);

  // Whether data.bin lies in the resource folder (outside developer mode that is archive mode).
  bool archiveFileExists() const;
  int archiveOpens() const { return opens_; }

  std::shared_ptr<AssetReader> BundleReader;
  std::shared_ptr<AssetReader> BundleReaderG;

 private:
  Foundation& game_;
  int opens_ = 0;
};

}  // namespace vg
