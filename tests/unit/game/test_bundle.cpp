/*
 * Checks that game resources come out the same from loose files and from a data.bin archive, and
 * what happens when the archive cannot be used. The game tests share an order: files are written
 * into the resource folder, start() runs, util.zarBundleOn is set where an archive is wanted, and
 * only then does loadBundleReader() pick a reader from that flag. Results are read back through
 * BundleReader and BundleReaderG, or through the effects loader that sits on top of them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/files.hpp"
#include "engine/io/zip_writer.hpp"
#include "support/test_game.hpp"

namespace {

namespace fs = std::filesystem;

// A game over its own resource folder.
struct BundleGame : vgtest::OwnResourcesGame {};

const std::string kBundleEffect = "lib/src/effects/fumo.json";

TEST(Bundle, LooseFilesAndArchiveGiveTheSameEmitter) {
  auto text = eng::readWholeFile(fs::path(VG_SOURCE_DIR "/resources") / kBundleEffect);
  ASSERT_TRUE(text);

  BundleGame loose;
  fs::create_directories((loose.res.path / kBundleEffect).parent_path());
  // An ofstream does not create parent folders, hence the create_directories() before it. Being a
  // temporary, it is flushed and closed at the end of the statement, so start() finds a complete
  // file.
  std::ofstream(loose.res.path / kBundleEffect) << *text;
  loose.start();
  loose.game->bundle.loadBundleReader();
  EXPECT_FALSE(loose.game->bundle.BundleReader->isArchive());
  // With loose files the two pointers are different readers, while in archive mode below both
  // share one.
  EXPECT_NE(loose.game->bundle.BundleReader, loose.game->bundle.BundleReaderG);
  auto a = loose.game->effects.loadEffect("fumo");

  BundleGame packed;  // only data.bin, no loose copy
  std::ofstream(packed.res.path / "data.bin", std::ios::binary) << eng::storedZip({{kBundleEffect, *text}});
  packed.start();
  EXPECT_TRUE(packed.game->bundle.archiveFileExists());
  packed.game->util.zarBundleOn = true;
  packed.game->bundle.loadBundleReader();
  ASSERT_TRUE(packed.game->bundle.BundleReader->isArchive());
  EXPECT_EQ(packed.game->bundle.BundleReader, packed.game->bundle.BundleReaderG);
  EXPECT_FALSE(packed.game->bundle.BundleReader->sslEnabled());
  auto b = packed.game->effects.loadEffect("fumo");

  EXPECT_EQ(a->params(), b->params());
  EXPECT_EQ(a->maxParticles, b->maxParticles);
}

TEST(Bundle, SecondLoadOpensNothing) {
  BundleGame g;
  std::ofstream(g.res.path / "data.bin", std::ios::binary) << eng::storedZip({{"a.txt", "a"}});
  g.start();
  g.game->util.zarBundleOn = true;
  g.game->bundle.loadBundleReader();
  auto first = g.game->bundle.BundleReader;
  // On a first load this value would select the loose folder. Here the open count must stay at 1
  // and both pointers must keep the reader made before.
  g.game->util.zarBundleOn = false;  // a later change of mode changes nothing
  g.game->bundle.loadBundleReader();
  EXPECT_EQ(g.game->bundle.archiveOpens(), 1);
  EXPECT_EQ(g.game->bundle.BundleReader, first);
  EXPECT_EQ(g.game->bundle.BundleReaderG, first);
  EXPECT_EQ(first->fetch("a.txt"), "a");
}

TEST(Bundle, AnArchiveThatDoesNotOpenFallsBackToTheLooseFolder) {
  // The second entry begins with the zip local header signature but has no valid archive behind
  // it, so recognising the signature is not enough to accept a file.
  const char* archives[] = {"", "PK\x03\x04 truncated", nullptr};  // nullptr: no data.bin
  for (const char* archive : archives) {
    SCOPED_TRACE(archive ? archive : "missing");
    BundleGame g;
    if (archive) std::ofstream(g.res.path / "data.bin", std::ios::binary) << archive;
    std::ofstream(g.res.path / "loose.txt") << "here";
    g.start();
    g.game->util.zarBundleOn = true;
    g.game->bundle.loadBundleReader();
    // Falling back also clears the flag, so code that asks for the mode later agrees with the
    // reader in use.
    EXPECT_FALSE(g.game->util.zarBundleOn);
    ASSERT_TRUE(g.game->bundle.BundleReader);
    EXPECT_FALSE(g.game->bundle.BundleReader->isArchive());
    EXPECT_EQ(g.game->bundle.BundleReader->fetch("loose.txt"), "here");
    EXPECT_TRUE(
        g.game->console.saw("data.bin cannot be opened as an archive: reading the loose resource folder"));
  }
}

TEST(Bundle, ArchiveKeyIsFiveDigits) {
  EXPECT_TRUE(vg::isValidArchiveKey(vg::archiveKey()));
  // "1234" and "123456" miss the length by one on either side, and "12a45" has the right length
  // but a letter, so both the length and the characters must be tested.
  for (const char* bad : {"", "1234", "123456", "12a45"}) EXPECT_FALSE(vg::isValidArchiveKey(bad)) << bad;
}

}  // namespace
