/*
 * Packs a real folder into an archive, mounts that archive and compares what comes back with what
 * was written. `ZipTestProject` lays out files to keep, files to leave out and an older archive in
 * the output's place. `packFolder` works on the disk and `storedZip` builds the same bytes from
 * name and content pairs, so one can be checked against the other. The last tests cover failed
 * packing and the limits of the format.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/files.hpp"
#include "engine/io/zip_writer.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;

void zipTestWrite(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is packed or read. Binary mode keeps newline bytes as they are.
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string zipTestAllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += char(i);
  // 512 bytes, each value twice, so zero bytes and line ends are tested as well.
  return s + s;
}

// A project folder with files to keep, files to leave out, and an old archive inside it.
struct ZipTestProject {
  vgtest::TempDir dir;
  // What the archive must hold, in sorted order.
  std::vector<std::pair<std::string, std::string>> kept = {
      {"a.png", zipTestAllBytes()},
      {"empty.dat", ""},
      {"lib/città.png", "utf-8 name"},
      {"lib/img/b.png", "bee"},
      {"lib/src/effects/fumo.json", "{\"maxParticles\": 3}"},
      {"song.MP3.bak", "not audio"},
  };
  // Between them these cover an excluded extension in upper case, one in a subfolder, and names
  // starting with a dot, both files and folders. `song.MP3.bak` is kept above because only the
  // last extension counts.
  std::vector<std::string> left = {"notes.txt",   "lib/README.TXT", "build.settings",  "lib/sounds/x.mp3",
                                   ".hidden.png", ".git/config",    "lib/.cache/c.png"};
  ZipTestProject() {
    // Written out of order, so the walk must sort.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) zipTestWrite(dir.path / it->first, it->second);
    for (const auto& name : left) zipTestWrite(dir.path / name, "left out");
    zipTestWrite(dir.path / "data.bin", "an old archive");
  }
};

const std::vector<std::string> kZipTestExcluded = {"txt", "settings", "mp3"};

TEST(ZipWriter, PackedFolderReadsBackWithTheSameBytes) {
  ZipTestProject p;
  fs::path zip = p.dir.path / "data.bin";
  std::string error;
  ASSERT_TRUE(eng::packFolder(p.dir.path, zip, kZipTestExcluded, &error)) << error;

  vgtest::TempDir empty;  // the archive alone, no loose files behind it
  eng::Resources r;
  ASSERT_TRUE(r.mountFolder(empty.path.string()));
  ASSERT_TRUE(r.mountArchive(zip.string()));
  for (const auto& [name, bytes] : p.kept) EXPECT_EQ(r.read(name), bytes) << name;
  for (const auto& name : p.left) EXPECT_FALSE(r.exists(name)) << name;
  EXPECT_FALSE(r.exists("data.bin"));  // never packs itself, old or new
  // Listing the root gives direct children only: the three files below `lib` show up as one entry.
  EXPECT_EQ(r.list(""), (std::vector<std::string>{"a.png", "empty.dat", "lib", "song.MP3.bak"}));
  // No pair in `kept` names a folder by itself; this one is known from the path of the file inside
  // it.
  EXPECT_TRUE(r.isDirectory("lib/src/effects"));
}

TEST(ZipWriter, OutputIsSortedAndRepeatable) {
  ZipTestProject p;
  fs::remove(p.dir.path / "data.bin");  // packed like any file when it is not the output
  vgtest::TempDir out;
  ASSERT_TRUE(eng::packFolder(p.dir.path, out.path / "one.zip", kZipTestExcluded));
  ASSERT_TRUE(eng::packFolder(p.dir.path, out.path / "two.zip", kZipTestExcluded));
  auto one = eng::readWholeFile(out.path / "one.zip");
  ASSERT_TRUE(one);
  EXPECT_EQ(one, eng::readWholeFile(out.path / "two.zip"));
  // The bytes match only if the archive depends on nothing but names and contents, in this order.
  // That is why `kept` must stay sorted when entries are added.
  EXPECT_EQ(*one, eng::storedZip(p.kept));
  // Only the archive was written: no temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(out.path), fs::directory_iterator()), 2);
}

TEST(ZipWriter, FailuresLeaveTheOldArchive) {
  vgtest::TempDir out;
  fs::path zip = out.path / "data.bin";
  zipTestWrite(zip, "old");
  std::string error;
  // The source folder does not exist: the call fails, names the path and leaves the old archive's
  // content alone.
  EXPECT_FALSE(eng::packFolder(out.path / "missing", zip, {}, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_EQ(eng::readWholeFile(zip), "old");

  ZipTestProject p;
  // Cleared so that the text of the first failure cannot pass for a message from the second.
  error.clear();
  // The folder of the output is missing; it is not created, and the call fails with a message.
  EXPECT_FALSE(eng::packFolder(p.dir.path, out.path / "no" / "such" / "data.bin", {}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ZipWriter, StoredZipRefusesWhatAPlainZipCannotHold) {
  // A plain zip counts its entries in 16 bits, so 65535 is the most it can hold. 65536 must throw,
  // and with one entry removed the same list must pass.
  std::vector<std::pair<std::string, std::string>> many(65536, {"x", ""});
  for (std::size_t i = 0; i < many.size(); ++i) many[i].first = std::to_string(i);
  EXPECT_THROW(eng::storedZip(many), std::length_error);
  many.pop_back();
  EXPECT_NO_THROW(eng::storedZip(many));
  // An entry without a name is refused with the same exception type as too many entries.
  EXPECT_THROW(eng::storedZip({{"", "nameless"}}), std::length_error);
}

}  // namespace
