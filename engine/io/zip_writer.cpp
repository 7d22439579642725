/*
 * Builds zip archives of uncompressed entries in memory through libzip. Both entry points feed a
 * ZipStoredBuilder: storedZip gives it byte strings, while packFolder walks a folder, filters and
 * sorts the files and gives it their paths. Each entry is checked against the plain zip limits and
 * then added, but file contents are read only in finish, which closes the archive and copies out
 * its bytes. The builder throws on failure; packFolder turns that into false with a message and
 * hands finished bytes to atomicWriteFile, while storedZip lets it through.
 */
#include "engine/io/zip_writer.hpp"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/io/files.hpp"

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kZipDosDate = 0x21;  // 1980-01-01, the earliest a zip can say, 00:00

// Builds the archive in memory through libzip, one stored entry at a time. Entries are either bytes
// the caller keeps alive until finish(), or files libzip reads when it writes the archive, so a
// packed folder is held in memory once.
class ZipStoredBuilder {
 public:
  ZipStoredBuilder() {
    zip_error_init(&err_);
    out_ = zip_source_buffer_create(nullptr, 0, 0, &err_);
    if (out_) za_ = zip_open_from_source(out_, ZIP_TRUNCATE, &err_);
    if (!za_) throw std::runtime_error(std::string("zip: ") + zip_error_strerror(&err_));
    zip_source_keep(out_);  // the archive's bytes outlive the zip_t
  }
  ~ZipStoredBuilder() {
    // za_ is null once finish has taken it, so only an abandoned archive is discarded; out_ is
    // ours through the reference kept in the constructor.
    if (za_) zip_discard(za_);
    if (out_) zip_source_free(out_);
    zip_error_fini(&err_);
  }
  ZipStoredBuilder(const ZipStoredBuilder&) = delete;
  ZipStoredBuilder& operator=(const ZipStoredBuilder&) = delete;

  void addBytes(std::string_view name, std::string_view data) {
    check(name, data.size());
    add(name, zip_source_buffer(za_, data.data(), data.size(), 0));
  }
  void addFile(std::string_view name, const fs::path& file, std::uint64_t size) {
    check(name, size);
    add(name, zip_source_file(za_, file.c_str(), 0, -1));
  }

  std::string finish() {
    // Past these a zip needs the 64-bit extensions; the archive stays a plain zip.
    if (total_ + central_ + 22 >= kMax32) throw std::length_error("zip: archive over 4 GiB");
    zip_t* za = za_;
    // Cleared first because a successful zip_close frees the handle and the destructor must not
    // discard it again. On failure the handle lives on, so it is discarded by hand once its error
    // text is read.
    za_ = nullptr;
    if (zip_close(za) != 0) {
      std::string why = zip_error_strerror(zip_get_error(za));
      zip_discard(za);
      throw std::runtime_error("zip: " + why);
    }
    std::string bytes;
    zip_stat_t st;
    if (zip_source_stat(out_, &st) != 0 || zip_source_open(out_) != 0)
      throw std::runtime_error("zip: cannot read the archive back");
    bytes.resize(st.size);
    const zip_int64_t got = zip_source_read(out_, bytes.data(), st.size);
    zip_source_close(out_);
    if (got < 0 || zip_uint64_t(got) != st.size)
      throw std::runtime_error("zip: cannot read the archive back");
    return bytes;
  }

 private:
  static constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

  void check(std::string_view name, std::uint64_t size) {
    if (count_ == std::numeric_limits<std::uint16_t>::max()) throw std::length_error("zip: too many entries");
    if (name.empty() || name.size() > std::numeric_limits<std::uint16_t>::max())
      throw std::length_error("zip: bad entry name length");
    // An entry costs a 30-byte local header and a 46-byte directory record, each with the name,
    // and finish adds a 22-byte end record. A 5-letter name with 100 bytes brings total_ to 135
    // and central_ to 51, so alone it makes 135 + 51 + 22 = 208.
    total_ += 30 + name.size() + size;
    central_ += 46 + name.size();
    // The size is tested by itself because a huge one could wrap the sum round to a small number.
    if (size >= kMax32 || total_ >= kMax32) throw std::length_error("zip: archive over 4 GiB");
  }

  void add(std::string_view name, zip_source_t* src) {
    if (!src) throw std::runtime_error(std::string("zip: ") + zip_strerror(za_));
    const std::string n(name);
    // A successful add hands src to the archive; after a failed one it is still ours to free. A
    // name already in the archive is such a failure.
    const zip_int64_t idx = zip_file_add(za_, n.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      zip_source_free(src);
      throw std::runtime_error("zip: cannot add " + n + ": " + zip_strerror(za_));
    }
    // Stored, and one fixed time stamp and mode (a plain 0644 file, whatever the umask), so equal
    // input gives equal bytes.
    constexpr zip_uint32_t kRegularFile = 0100644u << 16;
    if (zip_set_file_compression(za_, zip_uint64_t(idx), ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_dostime(za_, zip_uint64_t(idx), 0, kZipDosDate, 0) != 0 ||
        zip_file_set_external_attributes(za_, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, kRegularFile) != 0)
      throw std::runtime_error("zip: cannot set up " + n + ": " + zip_strerror(za_));
    ++count_;
  }

  zip_error_t err_;
  zip_source_t* out_ = nullptr;
  zip_t* za_ = nullptr;
  std::uint16_t count_ = 0;
  std::uint64_t total_ = 0, central_ = 0;
};

std::string zipLower(std::string s) {
  for (char& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}

void zipSetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipStoredBuilder zip;
  // The reference matters: the builder keeps views into these strings until finish, and a copy
  // would be gone after its pass.
  for (const auto& [name, data] : entries) zip.addBytes(name, data);
  return zip.finish();
}

bool packFolder(const fs::path& folder, const fs::path& zipPath,
                const std::vector<std::string>& excludedExtensions, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    zipSetError(error, "not a folder: " + folder.string());
    return false;
  }
  std::vector<std::string> excluded;
  for (const auto& e : excludedExtensions) excluded.push_back(zipLower(e));
  // The zip may not exist yet, which weakly_canonical allows. Comparing resolved paths keeps an
  // earlier zip inside the folder from being packed into its successor.
  const fs::path target = fs::weakly_canonical(fs::absolute(zipPath, ec), ec);

  std::vector<std::string> names;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string leaf = p.filename().string();
    std::error_code kind;  // a broken link is skipped, not a failed walk
    if (!leaf.empty() && leaf.front() == '.') {
      if (it->is_directory(kind)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(kind)) continue;
    std::string ext = p.extension().string();
    // substr(1) drops the dot, so photo.PSD is compared as psd.
    if (!ext.empty() &&
        std::find(excluded.begin(), excluded.end(), zipLower(ext.substr(1))) != excluded.end())
      continue;
    std::error_code same;
    if (fs::weakly_canonical(p, same) == target && !same) continue;
    names.push_back(p.lexically_relative(folder).generic_string());
  }
  if (ec) {
    zipSetError(error, "cannot walk " + folder.string() + ": " + ec.message());
    return false;
  }
  // A walk has no fixed order, so sorting is what makes two runs over equal files agree byte for
  // byte.
  std::sort(names.begin(), names.end());

  std::string bytes;
  try {
    ZipStoredBuilder zip;
    for (const auto& name : names) {
      std::error_code sizeEc;
      const auto size = fs::file_size(folder / name, sizeEc);
      if (sizeEc) {
        zipSetError(error, "cannot read " + (folder / name).string() + ": " + sizeEc.message());
        return false;
      }
      zip.addFile(name, folder / name, size);
    }
    bytes = zip.finish();
  } catch (const std::exception& e) {
    zipSetError(error, e.what());
    return false;
  }
  if (!atomicWriteFile(zipPath, bytes)) {
    zipSetError(error, "cannot write " + zipPath.string());
    return false;
  }
  return true;
}

}  // namespace eng
