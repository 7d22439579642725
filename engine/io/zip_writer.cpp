#include "engine/io/zip_writer.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/io/files.hpp"

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kZipVersion = 20;  // 2.0: stored entries and folders
constexpr std::uint16_t kZipUtf8Flag = 0x0800;
constexpr std::uint16_t kZipDosDate = 0x21;  // 1980-01-01, the earliest a zip can say, 00:00

const std::array<std::uint32_t, 256>& zipCrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
      t[i] = c;
    }
    return t;
  }();
  return table;
}

// Appends entries one at a time, so a packed folder is held in memory once.
class ZipStoredBuilder {
 public:
  void add(std::string_view name, std::string_view data) {
    constexpr std::uint64_t max32 = std::numeric_limits<std::uint32_t>::max();
    if (count_ == std::numeric_limits<std::uint16_t>::max()) throw std::length_error("zip: too many entries");
    if (name.empty() || name.size() > std::numeric_limits<std::uint16_t>::max())
      throw std::length_error("zip: bad entry name length");
    if (data.size() >= max32 || out_.size() + 30 + name.size() + data.size() >= max32)
      throw std::length_error("zip: archive over 4 GiB");
    const auto offset = static_cast<std::uint32_t>(out_.size());
    // Names are UTF-8; without the flag a reader would take bytes above 127 as an old DOS code page.
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x80; });
    std::string common;
    le16(common, kZipVersion);
    le16(common, ascii ? 0 : kZipUtf8Flag);
    le16(common, 0);  // stored
    le16(common, 0);  // time
    le16(common, kZipDosDate);
    le32(common, crc32(data));
    le32(common, static_cast<std::uint32_t>(data.size()));
    le32(common, static_cast<std::uint32_t>(data.size()));
    le16(common, static_cast<std::uint16_t>(name.size()));
    le16(common, 0);  // extra field length

    le32(out_, 0x04034b50);
    out_ += common;
    out_ += name;
    out_ += data;

    le32(central_, 0x02014b50);
    le16(central_, kZipVersion);  // made by: DOS attributes
    central_ += common;
    le16(central_, 0);  // comment length
    le16(central_, 0);  // disk
    le16(central_, 0);  // internal attributes
    le32(central_, 0);  // external attributes
    le32(central_, offset);
    central_ += name;
    ++count_;
  }

  std::string finish() {
    constexpr std::uint64_t max32 = std::numeric_limits<std::uint32_t>::max();
    if (out_.size() + central_.size() + 22 >= max32) throw std::length_error("zip: archive over 4 GiB");
    const auto cdOffset = static_cast<std::uint32_t>(out_.size());
    out_ += central_;
    le32(out_, 0x06054b50);
    le16(out_, 0);  // this disk
    le16(out_, 0);  // disk of the central directory
    le16(out_, count_);
    le16(out_, count_);
    le32(out_, static_cast<std::uint32_t>(central_.size()));
    le32(out_, cdOffset);
    le16(out_, 0);  // comment length
    central_.clear();
    return std::move(out_);
  }

 private:
  static void le16(std::string& s, std::uint16_t v) {
    s += char(v & 0xff);
    s += char((v >> 8) & 0xff);
  }
  static void le32(std::string& s, std::uint32_t v) {
    le16(s, std::uint16_t(v & 0xffff));
    le16(s, std::uint16_t(v >> 16));
  }

  std::string out_, central_;
  std::uint16_t count_ = 0;
};

std::string zipLower(std::string s) {
  for (char& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}

void zipSetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::uint32_t crc32(std::string_view data) {
  const auto& table = zipCrcTable();
  std::uint32_t c = 0xffffffffu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xffu] ^ (c >> 8);
  return ~c;
}

std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZipStoredBuilder zip;
  for (const auto& [name, data] : entries) zip.add(name, data);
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
  std::sort(names.begin(), names.end());

  std::string bytes;
  try {
    ZipStoredBuilder zip;
    for (const auto& name : names) {
      auto data = readWholeFile(folder / name);
      if (!data) {
        zipSetError(error, "cannot read " + (folder / name).string());
        return false;
      }
      zip.add(name, *data);
    }
    bytes = zip.finish();
  } catch (const std::length_error& e) {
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
