/*
 * Reads and writes the program's files along two paths: packaged resources through PhysFS, and
 * documents straight on disk. Resources checks a path, takes filesPhysfsMutex, then searches its
 * archive mount before its folder mount; the mounts sit in one process-wide table with a user
 * count for each source, and the last instance shuts PhysFS down. Documents joins a checked plain
 * name to its folder and passes it to readWholeFile or atomicWriteFile. A write goes to a marked
 * temporary file that a rename puts in place, and removeStaleTempFiles recognises leftovers by
 * that mark and the pid after it.
 */
#include "engine/io/files.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <physfs.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

namespace eng {

namespace {

// Guards the user count, the mount table and the PhysFS calls below. It is not recursive, so virt,
// mountPoints and the mount helpers expect the caller to hold it and must not lock it themselves.
std::mutex filesPhysfsMutex;
int filesPhysfsUsers = 0;
std::atomic<unsigned> filesNextMount{1};
std::atomic<unsigned> filesTempCounter{0};

bool filesWriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // write may take only part of the data, so the rest is offered again: of 100 bytes, a write of
    // 60 leaves 40 for the next pass. Empty data makes no call and succeeds.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

}  // namespace

namespace {

std::string filesReason(int err) { return std::generic_category().message(err); }

constexpr const char* kNotRegular = "not a regular file";

std::string filesTooLarge() { return "larger than " + std::to_string(kMaxReadBytes >> 20) + " MiB"; }

// The file a write to `path` must replace: symbolic links followed (a relative target is read from
// the link's folder), so a linked save stays linked. Nothing, with the reason, when a link leads to
// no regular file.
std::optional<std::filesystem::path> filesWriteTarget(const std::filesystem::path& path, std::string& why) {
  namespace fs = std::filesystem;
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (!fs::is_symlink(st)) {
      // With no link followed, the path is returned even when nothing is there, so a new file can
      // be created. Once a link has been followed, its end must be an existing regular file.
      if (hops == 0 || fs::is_regular_file(st)) return p;
      why = fs::exists(st) ? kNotRegular : filesReason(ENOENT);
      return std::nullopt;
    }
    fs::path to = fs::read_symlink(p, ec);
    if (ec) {
      why = ec.message();
      return std::nullopt;
    }
    // A link /a/b/save to ../c/x becomes /a/b/../c/x here, relative to the link and not to the
    // working directory.
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  why = filesReason(ELOOP);
  return std::nullopt;
}

// Shared by the name built in atomicWriteFile and the parser below; if the two drift apart,
// leftovers are no longer recognised.
constexpr std::string_view kTempMark = ".tmp";

// ".<name>.tmp<pid>-<n>": the pid of the writer, or nothing when `file` is no temporary file of ours.
std::optional<long> filesTempOwner(const std::string& file) {
  if (file.size() < 2 || file[0] != '.') return std::nullopt;
  // For .save.json.tmp123-4 the last mark is at 10, the rest is 123-4 and the dash is at 3, so the
  // owner is 123. Searching from the end copes with a name that itself contains the mark, and a
  // mark before 2 would leave no name.
  const std::size_t mark = file.rfind(kTempMark);
  if (mark == std::string::npos || mark < 2) return std::nullopt;
  const std::string rest = file.substr(mark + kTempMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return std::nullopt;
  auto digits = [](std::string_view d) {
    return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // At most nine digits are taken for the pid, so the largest, 999999999, fits a long and stol
  // below cannot throw.
  if (!digits(std::string_view(rest).substr(0, dash)) || !digits(std::string_view(rest).substr(dash + 1)) ||
      dash > 9)
    return std::nullopt;
  return std::stol(rest.substr(0, dash));
}

}  // namespace

bool atomicWriteFile(const std::filesystem::path& path, std::string_view data, std::string* why) {
  auto fail = [why](int err) {
    if (why) *why = filesReason(err);
    return false;
  };
  if (path.empty() || !path.has_filename()) return fail(EINVAL);
  std::string linkWhy;
  const auto found = filesWriteTarget(path, linkWhy);
  if (!found) {
    if (why) *why = linkWhy;
    return false;
  }
  const std::filesystem::path& target = *found;
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // Process 123 writing save.json with the counter at 0 uses .save.json.tmp123-0. The pid
  // separates processes, and the counter separates writes within one, threads included.
  std::filesystem::path tmp =
      dir / ("." + target.filename().string() + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
             std::to_string(filesTempCounter.fetch_add(1)));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  int err = 0;
  // The data must be on disk before the rename; otherwise a power cut could leave the final name
  // on an empty or partial file. The first error is the one kept, and a failed close counts too.
  if (!filesWriteAll(fd, data) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && std::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    return fail(err);
  }
  // Make the rename itself durable; a failure here no longer risks the old contents.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* why) {
  auto fail = [why](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Non-blocking, so a FIFO in a file's place cannot hold the game at its open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(filesReason(errno));
  struct stat st {};
  std::string refused;
  if (::fstat(fd, &st) != 0)
    refused = filesReason(errno);
  else if (S_ISDIR(st.st_mode))
    refused = filesReason(EISDIR);
  else if (!S_ISREG(st.st_mode))
    refused = kNotRegular;
  else if (std::uintmax_t(st.st_size) > kMaxReadBytes)
    refused = filesTooLarge();
  if (!refused.empty()) {
    ::close(fd);
    return fail(refused);
  }
  std::string out;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before close, which may change errno.
      const int err = errno;
      ::close(fd);
      return fail(filesReason(err));
    }
    if (n == 0) break;
    out.append(buf, std::size_t(n));
    if (out.size() > kMaxReadBytes) {  // grew while being read
      ::close(fd);
      return fail(filesTooLarge());
    }
  }
  ::close(fd);
  return out;
}

int removeStaleTempFiles(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  int removed = 0;
  std::error_code ec;
  // The loop ends on the first iteration error, and a folder that cannot be opened gives 0.
  // Removal uses its own error code so that one stubborn file does not stop the rest.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    auto owner = filesTempOwner(it->path().filename().string());
    if (!owner || !it->is_regular_file(ec)) continue;
    // A writer that is still running (another game on the same folder) finishes its own rename.
    if (*owner == ::getpid() || ::kill(pid_t(*owner), 0) == 0 || errno == EPERM) continue;
    std::error_code rec;
    if (fs::remove(it->path(), rec)) ++removed;
  }
  return removed;
}

// ---------------------------------------------------------------------------------------------
// Resources

namespace {

// PhysFS ignores a second mount of the same folder or archive (keeping the first mount point), so
// every source is mounted once, at its own point, and shared by the instances that use it.
struct FilesMount {
  std::string point;
  int users = 0;
};
std::map<std::string, FilesMount>& filesMounts() {
  static std::map<std::string, FilesMount> m;
  return m;
}

// Returns the mount point for a source, adding a user when it is already mounted and mounting it
// otherwise; an empty string means PhysFS refused, and then nothing is recorded. Each success
// needs one filesReleaseMount with the same string, since that string is the table's key.
std::string filesAcquireMount(const std::string& abs) {
  auto& m = filesMounts();
  if (auto it = m.find(abs); it != m.end()) {
    ++it->second.users;
    return it->second.point;
  }
  std::string point = "/m" + std::to_string(filesNextMount.fetch_add(1));
  if (!PHYSFS_mount(abs.c_str(), point.c_str(), 1)) return "";
  m[abs] = FilesMount{point, 1};
  return point;
}

void filesReleaseMount(const std::string& abs) {
  auto& m = filesMounts();
  auto it = m.find(abs);
  if (it == m.end()) return;
  if (--it->second.users == 0) {
    PHYSFS_unmount(abs.c_str());
    m.erase(it);
  }
}

// Makes the table key, so data, ./data and data/ lead to one entry. The work is on the text alone:
// links are not resolved. The root keeps its slash.
std::string filesAbsolute(const std::string& p) {
  std::error_code ec;
  std::string abs = std::filesystem::absolute(p, ec).lexically_normal().string();
  if (ec) return "";
  while (abs.size() > 1 && abs.back() == '/') abs.pop_back();
  return abs;
}

}  // namespace

Resources::Resources() {
  std::lock_guard lock(filesPhysfsMutex);
  // The count goes up even when init fails, which is only reported, so that the destructor's
  // decrement stays balanced.
  if (filesPhysfsUsers++ == 0 && !PHYSFS_isInit()) {
    if (!PHYSFS_init(nullptr)) {
      std::fprintf(stderr, "PhysFS: %s\n", PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    }
  }
}

Resources::~Resources() {
  std::lock_guard lock(filesPhysfsMutex);
  // Mounts go back before the count drops, because unmounting needs PhysFS still running.
  if (!archive_.empty()) filesReleaseMount(archive_);
  if (!folder_.empty()) filesReleaseMount(folder_);
  if (--filesPhysfsUsers == 0 && PHYSFS_isInit()) PHYSFS_deinit();
}

bool Resources::mountFolder(const std::string& dir) {
  std::lock_guard lock(filesPhysfsMutex);
  std::string abs = filesAbsolute(dir);
  std::error_code ec;
  if (abs.empty() || !std::filesystem::is_directory(abs, ec)) return false;
  // The old folder is given up before the new one is tried, so a failed mount leaves none. A path
  // that is no folder returns above and keeps the old mount.
  if (!folder_.empty()) filesReleaseMount(folder_);
  folder_.clear();
  folderPoint_ = filesAcquireMount(abs);
  if (folderPoint_.empty()) return false;
  folder_ = abs;
  return true;
}

bool Resources::mountArchive(const std::string& zipPath) {
  std::lock_guard lock(filesPhysfsMutex);
  std::string abs = filesAbsolute(zipPath);
  std::error_code ec;
  if (abs.empty() || !std::filesystem::is_regular_file(abs, ec)) return false;
  if (!archive_.empty()) filesReleaseMount(archive_);
  archive_.clear();
  archivePoint_ = filesAcquireMount(abs);
  if (archivePoint_.empty()) return false;
  archive_ = abs;
  return true;
}

void Resources::unmountArchive() {
  std::lock_guard lock(filesPhysfsMutex);
  if (!archive_.empty()) filesReleaseMount(archive_);
  archive_.clear();
  archivePoint_.clear();
}

std::vector<std::string> Resources::mountPoints() const {
  std::vector<std::string> points;
  // The order here is the search order: the archive hides a file of the same path in the folder. A
  // source counts as set by its path, not by its point.
  if (!archive_.empty()) points.push_back(archivePoint_);
  if (!folder_.empty()) points.push_back(folderPoint_);
  return points;
}

bool Resources::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  // Walks the parts between slashes. For a/ the second part is empty and is refused, as is the
  // middle of a//b.
  while (true) {
    std::size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part)
      if (c < 0x20 || c == '\\' || c == ':') return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::string Resources::virt(std::string_view path) const {
  for (const auto& point : mountPoints()) {
    std::string v = path.empty() ? point : point + "/" + std::string(path);
    if (PHYSFS_exists(v.c_str())) return v;
  }
  return "";
}

bool Resources::exists(std::string_view path) const {
  if (!isSafePath(path)) return false;
  std::lock_guard lock(filesPhysfsMutex);
  return !virt(path).empty();
}

bool Resources::isDirectory(std::string_view path) const {
  if (!path.empty() && !isSafePath(path)) return false;
  std::lock_guard lock(filesPhysfsMutex);
  // Asks each mount in turn instead of using virt, so a folder on disk is found even when the
  // archive holds a plain file of that name.
  for (const auto& point : mountPoints()) {
    std::string v = path.empty() ? point : point + "/" + std::string(path);
    PHYSFS_Stat st;
    if (PHYSFS_stat(v.c_str(), &st) && st.filetype == PHYSFS_FILETYPE_DIRECTORY) return true;
  }
  return false;
}

std::optional<std::string> Resources::read(std::string_view path, std::string* why) const {
  // One byte past the limit is asked for: a result of 16777217 bytes proves the file too large,
  // while exactly 16777216 still passes.
  auto out = readUpTo(path, kMaxReadBytes + 1, why);
  if (out && out->size() > kMaxReadBytes) {
    if (why) *why = filesTooLarge();
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> Resources::readHead(std::string_view path, std::size_t bytes) const {
  return readUpTo(path, bytes, nullptr);
}

std::optional<std::string> Resources::readUpTo(std::string_view path, std::size_t limit,
                                               std::string* why) const {
  auto fail = [why](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  auto physfsReason = [] { return std::string(PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode())); };
  if (!isSafePath(path)) return fail(filesReason(EINVAL));
  std::lock_guard lock(filesPhysfsMutex);
  std::string v = virt(path);
  PHYSFS_Stat st;
  if (v.empty()) return fail(filesReason(ENOENT));
  if (!PHYSFS_stat(v.c_str(), &st)) return fail(physfsReason());
  if (st.filetype == PHYSFS_FILETYPE_DIRECTORY) return fail(filesReason(EISDIR));
  if (st.filetype != PHYSFS_FILETYPE_REGULAR) return fail(kNotRegular);
  PHYSFS_File* f = PHYSFS_openRead(v.c_str());
  if (!f) return fail(physfsReason());
  std::string out;
  char buf[16384];
  bool ok = true;
  while (out.size() < limit) {
    const std::size_t want = std::min(sizeof buf, limit - out.size());
    PHYSFS_sint64 n = PHYSFS_readBytes(f, buf, want);
    if (n < 0) {
      ok = false;
      break;
    }
    out.append(buf, std::size_t(n));
    // A short read is normal at the end of the file; anywhere else it is a failure and the partial
    // data is dropped.
    if (n < PHYSFS_sint64(want)) {
      ok = PHYSFS_eof(f) != 0;
      break;
    }
  }
  if (!ok) {
    std::string reason = physfsReason();
    PHYSFS_close(f);
    return fail(reason);
  }
  PHYSFS_close(f);
  return out;
}

std::vector<std::string> Resources::list(std::string_view folder) const {
  std::vector<std::string> names;
  if (!folder.empty() && !isSafePath(folder)) return names;
  std::lock_guard lock(filesPhysfsMutex);
  for (const auto& point : mountPoints()) {
    std::string v = folder.empty() ? point : point + "/" + std::string(folder);
    char** entries = PHYSFS_enumerateFiles(v.c_str());
    if (!entries) continue;
    for (char** e = entries; *e; ++e) names.emplace_back(*e);
    PHYSFS_freeList(entries);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// ---------------------------------------------------------------------------------------------
// Documents

Documents::Documents(std::filesystem::path dir) : dir_(std::move(dir)) {}

void Documents::setDir(std::filesystem::path dir) { dir_ = std::move(dir); }

bool Documents::isSafeName(std::string_view name) {
  // Two dots are refused anywhere in the name, so a..b fails too; a single dot is caught at the
  // end.
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
  return name != ".";
}

std::optional<std::string> Documents::read(std::string_view name, std::string* why) const {
  // An empty folder is refused because the join would then give a path in the working directory.
  if (dir_.empty() || !isSafeName(name)) {
    if (why) *why = filesReason(EINVAL);
    return std::nullopt;
  }
  return readWholeFile(dir_ / std::string(name), why);
}

bool Documents::write(std::string_view name, std::string_view data, std::string* why) const {
  if (dir_.empty() || !isSafeName(name)) {
    if (why) *why = filesReason(EINVAL);
    return false;
  }
  std::error_code ec;
  // A failure here is not reported by itself; the write that follows fails on the missing folder
  // and gives the reason.
  std::filesystem::create_directories(dir_, ec);
  return atomicWriteFile(dir_ / std::string(name), data, why);
}

bool Documents::remove(std::string_view name) const {
  if (dir_.empty() || !isSafeName(name)) return false;
  std::error_code ec;
  return std::filesystem::remove(dir_ / std::string(name), ec);
}

bool Documents::exists(std::string_view name) const {
  if (dir_.empty() || !isSafeName(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(dir_ / std::string(name), ec);
}

bool Documents::rename(std::string_view from, std::string_view to) const {
  if (dir_.empty() || !isSafeName(from) || !isSafeName(to)) return false;
  std::error_code ec;
  std::filesystem::rename(dir_ / std::string(from), dir_ / std::string(to), ec);
  return !ec;
}

std::filesystem::path userDataFolder(const std::string& org, const std::string& app) {
  // SDL allocates the string, so it is copied and given back with SDL_free. Null leads to a folder
  // under the system's temporary directory.
  if (char* p = SDL_GetPrefPath(org.c_str(), app.c_str())) {
    std::filesystem::path dir(p);
    SDL_free(p);
    return dir;
  }
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / org / app;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace eng
