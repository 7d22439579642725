// The resource folder (read-only, through PhysFS: loose files or a zip archive) and the
// documents folder (the user's data folder), whose writes never leave a torn file.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// No record, script or resource of the game comes near this: anything larger is refused unread.
inline constexpr std::size_t kMaxReadBytes = 16u << 20;

// Writes to a temporary file in the same folder, flushes it to disk, then renames it over `path`.
// A symbolic link is followed: its target is replaced and the link stays. A link that leads to no
// regular file (dangling, a folder, a loop) is refused, so a write never creates a file elsewhere.
// On any failure the old file is untouched, false is returned and `why` (when given) holds the reason.
bool atomicWriteFile(const std::filesystem::path& path, std::string_view data, std::string* why = nullptr);
// The whole file; nothing, with the reason in `why`, for a missing or unreadable file and for anything
// that is not a regular file (a folder, a device, a FIFO: never waited on) or is over kMaxReadBytes.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* why = nullptr);
// Removes the temporary files that writes interrupted by a crash or a kill left in `dir`; files of
// a process still running are left alone. Returns how many went.
int removeStaleTempFiles(const std::filesystem::path& dir);

// Each instance mounts under its own PhysFS mount point, so several can live in one process.
class Resources {
 public:
  Resources();
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // Loose files under `dir`.
  bool mountFolder(const std::string& dir);
  // A zip archive, searched before the loose folder.
  bool mountArchive(const std::string& zipPath);
  void unmountArchive();
  bool hasArchive() const { return !archive_.empty(); }
  // The loose folder on disk ("" when none): developer tools write into it.
  const std::string& folder() const { return folder_; }

  // Paths are relative, with "/" separators; "..", absolute paths and empty parts are refused.
  bool exists(std::string_view path) const;
  bool isDirectory(std::string_view path) const;
  std::optional<std::string> read(std::string_view path, std::string* why = nullptr) const;
  // The first `bytes` bytes of a file (all of a shorter one): a header without the whole file.
  std::optional<std::string> readHead(std::string_view path, std::size_t bytes) const;
  // Names (not paths) of the entries of a folder, sorted.
  std::vector<std::string> list(std::string_view folder) const;

  static bool isSafePath(std::string_view path);

 private:
  // The PhysFS path of `path` in the first mount that has it (archive first); "" when none has it.
  std::string virt(std::string_view path) const;
  std::vector<std::string> mountPoints() const;
  std::optional<std::string> readUpTo(std::string_view path, std::size_t limit, std::string* why) const;
  // PhysFS mounts a given folder or archive once per process, so instances share mounts.
  std::string folderPoint_;
  std::string archivePoint_;
  std::string folder_;
  std::string archive_;
};

class Documents {
 public:
  explicit Documents(std::filesystem::path dir = {});
  void setDir(std::filesystem::path dir);
  const std::filesystem::path& dir() const { return dir_; }
  // File names are plain names inside the folder; anything with a separator or ".." is refused.
  static bool isSafeName(std::string_view name);
  // `why`, when given, receives the system's reason for a failure.
  std::optional<std::string> read(std::string_view name, std::string* why = nullptr) const;
  bool write(std::string_view name, std::string_view data, std::string* why = nullptr) const;
  bool remove(std::string_view name) const;
  bool exists(std::string_view name) const;
  bool rename(std::string_view from, std::string_view to) const;

 private:
  std::filesystem::path dir_;
};

// The user's data folder for the application (created when missing).
std::filesystem::path userDataFolder(const std::string& org, const std::string& app);

}  // namespace eng
