/*
 * Exercises file access on a real temporary folder: atomic writes and whole-file reads, resource
 * lookup across a folder and a zip archive, and a documents folder that takes plain names only.
 * Each test builds its own files, links or pipes, performs the operation, then checks both the
 * result and what is left on disk. Counting folder entries is how a forgotten temporary file shows
 * up. Failures come back as false or an empty optional, with a reason in an optional string, and
 * that text is compared word for word.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "engine/io/zip_writer.hpp"
#include "support/test_game.hpp"

namespace fs = std::filesystem;

namespace {

// Counts direct entries only, but includes names that begin with a dot, which is how the temporary
// files are named.
std::size_t filesTestEntries(const fs::path& dir) {
  return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicWrite, ReplacesAndLeavesNoTemporaryFile) {
  vgtest::TempDir t;
  fs::path p = t.path / "save.json";
  ASSERT_TRUE(eng::atomicWriteFile(p, "one"));
  ASSERT_TRUE(eng::atomicWriteFile(p, "two, longer"));
  EXPECT_EQ(eng::readWholeFile(p), "two, longer");
  // An empty file must read back as an empty string, which differs from the empty optional given
  // for the missing file below.
  ASSERT_TRUE(eng::atomicWriteFile(p, ""));
  EXPECT_EQ(eng::readWholeFile(p), "");
  EXPECT_EQ(filesTestEntries(t.path), 1u);
  EXPECT_FALSE(eng::readWholeFile(t.path / "nothing"));
}

TEST(AtomicWrite, FailureLeavesTheOldFileUntouched) {
  vgtest::TempDir t;
  // A name so long that no temporary name beside it fits in the folder.
  fs::path longName = t.path / std::string(250, 'n');
  // Written with a plain stream because the atomic write cannot create this name.
  std::ofstream(longName) << "old";
  ASSERT_EQ(eng::readWholeFile(longName), "old");
  EXPECT_FALSE(eng::atomicWriteFile(longName, "new"));
  EXPECT_EQ(eng::readWholeFile(longName), "old");

  // A target that is a folder: the rename fails and the temporary file goes.
  fs::create_directories(t.path / "taken");
  EXPECT_FALSE(eng::atomicWriteFile(t.path / "taken", "data"));
  EXPECT_TRUE(fs::is_directory(t.path / "taken"));

  EXPECT_FALSE(eng::atomicWriteFile(t.path / "no" / "such" / "folder.json", "x"));
  // The long-named file and "taken" are all there is: no temporary file stayed, and the missing
  // parent folders were not made.
  EXPECT_EQ(filesTestEntries(t.path), 2u);

  // A read-only folder (root may write anyway, so only checked when the folder really refuses).
  fs::path ro = t.path / "ro";
  fs::create_directories(ro);
  ASSERT_TRUE(eng::atomicWriteFile(ro / "f", "old"));
  ::chmod(ro.c_str(), 0555);
  if (::access(ro.c_str(), W_OK) != 0) {
    EXPECT_FALSE(eng::atomicWriteFile(ro / "f", "new"));
    EXPECT_EQ(eng::readWholeFile(ro / "f"), "old");
    EXPECT_EQ(filesTestEntries(ro), 1u);
  }
  ::chmod(ro.c_str(), 0755);
}

// Gives each test a folder and an archive with overlapping contents. img/a.png is in both with
// different text, so the text tells which source answered; img/b.png is only in the archive and
// only-loose.txt only in the folder.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(loose.path / "img");
    ASSERT_TRUE(eng::atomicWriteFile(loose.path / "img" / "a.png", "from folder"));
    ASSERT_TRUE(eng::atomicWriteFile(loose.path / "only-loose.txt", "loose"));
    ASSERT_TRUE(eng::atomicWriteFile(
        zip.path / "data.bin", eng::storedZip({{"img/a.png", "from archive"}, {"img/b.png", "zipped b"}})));
  }
  vgtest::TempDir loose, zip;
};

TEST_F(ResourcesTest, ArchiveIsSearchedBeforeTheFolder) {
  eng::Resources r;
  // Mounting the folder first must not put it in front of the archive.
  ASSERT_TRUE(r.mountFolder(loose.path.string()));
  // Read before the archive is mounted, to show that the later change of answer comes from the
  // archive.
  EXPECT_EQ(r.read("img/a.png"), "from folder");
  ASSERT_TRUE(r.mountArchive((zip.path / "data.bin").string()));
  EXPECT_TRUE(r.hasArchive());
  EXPECT_EQ(r.read("img/a.png"), "from archive");
  EXPECT_EQ(r.read("img/b.png"), "zipped b");
  EXPECT_EQ(r.read("only-loose.txt"), "loose");
  // The listing joins both sources and names a.png once, though each of them has it.
  EXPECT_EQ(r.list("img"), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_TRUE(r.isDirectory("img"));
  EXPECT_FALSE(r.isDirectory("img/a.png"));
  // A folder exists but has no content to read, so the result is an empty optional.
  EXPECT_FALSE(r.read("img"));
  EXPECT_EQ(r.folder(), fs::absolute(loose.path).lexically_normal().string());

  // After this the folder's own a.png shows again, and b.png, known only from the archive, is
  // gone.
  r.unmountArchive();
  EXPECT_FALSE(r.hasArchive());
  EXPECT_EQ(r.read("img/a.png"), "from folder");
  EXPECT_FALSE(r.exists("img/b.png"));
}

TEST_F(ResourcesTest, ReadHeadStopsAfterTheFirstBytes) {
  eng::Resources r;
  ASSERT_TRUE(r.mountFolder(loose.path.string()));
  ASSERT_TRUE(r.mountArchive((zip.path / "data.bin").string()));
  struct Case {
    const char* path;
    std::size_t bytes;
    // An empty optional means the read failed; an empty string is a success with nothing asked
    // for.
    std::optional<std::string> want;
  };
  const Case cases[] = {{"img/a.png", 4, "from"},            // archive
                        {"only-loose.txt", 3, "loo"},        // folder
                        {"img/b.png", 100, "zipped b"},      // shorter than asked: all of it
                        {"img/b.png", 0, ""},                // nothing asked
                        {"img", 4, std::nullopt},            // a folder
                        {"missing.png", 4, std::nullopt},    // no such file
                        {"../img/a.png", 4, std::nullopt}};  // unsafe
  for (const auto& c : cases) EXPECT_EQ(r.readHead(c.path, c.bytes), c.want) << c.path << " " << c.bytes;
}

TEST_F(ResourcesTest, AFifoOrAnOversizedFileIsRefused) {
  // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a reader that
  // did not guard against it would hang the test.
  ASSERT_EQ(::mkfifo((loose.path / "fifo.json").c_str(), 0644), 0);
  std::ofstream(loose.path / "huge.json").close();
  // Extending the file leaves a hole that reads as zero bytes, which is why the header below is
  // four of them.
  fs::resize_file(loose.path / "huge.json", eng::kMaxReadBytes + 1);
  eng::Resources r;
  ASSERT_TRUE(r.mountFolder(loose.path.string()));
  std::string why;
  EXPECT_FALSE(r.read("fifo.json", &why));
  EXPECT_EQ(why, "not a regular file");
  EXPECT_FALSE(r.read("huge.json", &why));
  // Shifting right by 20 turns bytes into MiB. The limit applies to whole reads only, as readHead
  // takes no more than it is asked for.
  EXPECT_EQ(why, "larger than " + std::to_string(eng::kMaxReadBytes >> 20) + " MiB");
  EXPECT_EQ(r.readHead("huge.json", 4), std::string(4, '\0')) << "a header is still read";
}

TEST_F(ResourcesTest, InstancesDoNotSeeEachOthersFiles) {
  vgtest::TempDir other;
  ASSERT_TRUE(eng::atomicWriteFile(other.path / "only-loose.txt", "other"));
  // PhysFS keeps one state for the whole process, so separate instances have to keep their mounts
  // apart themselves. Both folders hold only-loose.txt with different text, which would show any
  // mixing.
  eng::Resources a, b;
  ASSERT_TRUE(a.mountFolder(loose.path.string()));
  {
    eng::Resources c;  // one going away must not take PhysFS down under the others
    ASSERT_TRUE(c.mountFolder(other.path.string()));
  }
  ASSERT_TRUE(b.mountFolder(other.path.string()));
  EXPECT_EQ(a.read("only-loose.txt"), "loose");
  EXPECT_EQ(b.read("only-loose.txt"), "other");
  EXPECT_FALSE(b.exists("img/a.png"));
  // Two games in one process mount the same folder (and archive) at once.
  {
    // Shares a's folder and adds an archive. While it lives, a must not see that archive; when it
    // goes, it must not take the folder away from a, which the reads after the block check.
    eng::Resources same;
    ASSERT_TRUE(same.mountFolder(loose.path.string()));
    ASSERT_TRUE(same.mountArchive((zip.path / "data.bin").string()));
    EXPECT_EQ(same.read("img/a.png"), "from archive");
    EXPECT_EQ(a.read("img/a.png"), "from folder");  // a has no archive
  }
  EXPECT_EQ(a.read("img/a.png"), "from folder");
  EXPECT_EQ(a.list("img"), std::vector<std::string>{"a.png"});
  // A failed mount only returns false.
  EXPECT_FALSE(a.mountFolder((loose.path / "missing").string()));
  EXPECT_FALSE(a.mountArchive((zip.path / "missing.bin").string()));
}

TEST_F(ResourcesTest, UnsafePathsAreRefused) {
  eng::Resources r;
  // The img folder is mounted so that "../only-loose.txt" names a file that really exists outside
  // it; a refusal is then not just a missing file.
  ASSERT_TRUE(r.mountFolder((loose.path / "img").string()));
  // Outside the folder, through every spelling the resolver might accept.
  const char* bad[] = {"",        "../only-loose.txt", "a/../a.png", "/a.png", "a.png/",  "img//a.png",
                       "./a.png", "a\\b.png",          "c:a.png",    "..",     "a.png/.."};
  // Several of these, such as "./a.png" and "a/../a.png", could resolve to the existing a.png, yet
  // they are refused for their spelling.
  for (const char* p : bad) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(eng::Resources::isSafePath(p));
    EXPECT_FALSE(r.read(p));
    EXPECT_FALSE(r.exists(p));
  }
  // The check works on the text alone, as two of these do not exist. Two dots inside a longer name
  // are fine; only a part that is exactly ".." climbs.
  for (const char* p : {"a.png", "sub/dir/file.json", "name..with.dots"})
    EXPECT_TRUE(eng::Resources::isSafePath(p));
  EXPECT_EQ(r.read("a.png"), "from folder");
}

TEST(AtomicWrite, ALinkedFileIsWrittenAtItsTarget) {
  // Renaming a temporary file onto a link would replace the link, so the write has to follow the
  // links first and do its work beside the final file. The target of a relative link counts from
  // the link's own folder, not from the working directory.
  vgtest::TempDir t;
  fs::create_directories(t.path / "cloud");
  ASSERT_TRUE(eng::atomicWriteFile(t.path / "cloud" / "settings.txt", "old"));
  fs::create_symlink("cloud/settings.txt", t.path / "settings.txt");  // relative, as users make them
  fs::create_symlink(t.path / "settings.txt", t.path / "again.txt");  // a link to the link
  ASSERT_TRUE(eng::atomicWriteFile(t.path / "settings.txt", "new"));
  ASSERT_TRUE(eng::atomicWriteFile(t.path / "again.txt", "newer"));
  EXPECT_TRUE(fs::is_symlink(t.path / "settings.txt"));
  EXPECT_TRUE(fs::is_symlink(t.path / "again.txt"));
  EXPECT_EQ(eng::readWholeFile(t.path / "cloud" / "settings.txt"), "newer");
  EXPECT_EQ(filesTestEntries(t.path / "cloud"), 1u) << "no temporary file left beside the target";
}

TEST(AtomicWrite, FailuresGiveTheSystemsReason) {
  vgtest::TempDir t;
  fs::create_directories(t.path / "folder" / "inside");
  std::string why;
  // The expected texts are the system's own error messages as Linux words them.
  EXPECT_FALSE(eng::readWholeFile(t.path / "folder", &why));
  EXPECT_EQ(why, "Is a directory");
  EXPECT_FALSE(eng::readWholeFile(t.path / "absent", &why));
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_FALSE(eng::atomicWriteFile(t.path / "folder", "x", &why));
  EXPECT_EQ(why, "Is a directory");
  // Documents must pass the same reason on to its caller.
  eng::Documents d(t.path);
  EXPECT_FALSE(d.read("folder", &why));
  EXPECT_EQ(why, "Is a directory");
}

// Only regular files are read, never waited on, and never past the size limit.
TEST(ReadWholeFile, AnythingButARegularFileOfSaneSizeIsRefused) {
  // /dev/zero and /dev/urandom never end, so a reader that only looked for the end of the file
  // would not return. Links are followed before the type is judged, even through two steps.
  vgtest::TempDir t;
  ASSERT_EQ(::mkfifo((t.path / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", t.path / "zero-link");
  fs::create_symlink("zero-link", t.path / "link-to-link");
  std::ofstream(t.path / "huge").close();
  fs::resize_file(t.path / "huge", eng::kMaxReadBytes + 1);  // sparse: no disk taken
  const std::string tooLarge = "larger than " + std::to_string(eng::kMaxReadBytes >> 20) + " MiB";
  struct Case {
    fs::path path;
    std::string why;
  };
  const Case cases[] = {
      {t.path / "fifo", "not a regular file"},         {"/dev/zero", "not a regular file"},
      {"/dev/urandom", "not a regular file"},          {t.path / "zero-link", "not a regular file"},
      {t.path / "link-to-link", "not a regular file"}, {t.path / "huge", tooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string why;
    EXPECT_FALSE(eng::readWholeFile(c.path, &why));
    EXPECT_EQ(why, c.why);
    // The same file is asked for by its bare name in its own folder, so the documents reader is
    // held to the same rules.
    eng::Documents d(c.path.parent_path());
    EXPECT_FALSE(d.read(c.path.filename().string()));
  }
  // One byte less than before: exactly the limit, which is still accepted.
  fs::resize_file(t.path / "huge", eng::kMaxReadBytes);
  auto whole = eng::readWholeFile(t.path / "huge");
  ASSERT_TRUE(whole) << "the limit itself is allowed";
  EXPECT_EQ(whole->size(), eng::kMaxReadBytes);
}

// A link is written through only to a regular file; nothing is made at the far end of any other.
TEST(AtomicWrite, ALinkToNoRegularFileIsRefused) {
  vgtest::TempDir t;
  fs::create_directories(t.path / "data");
  fs::create_directories(t.path / "folder");
  // Even the folder of the target is missing; the write must create neither it nor the file.
  fs::create_symlink(t.path / "outside" / "ep1.txt", t.path / "data" / "dangling");
  fs::create_symlink(t.path / "folder", t.path / "data" / "to-folder");
  // A link to itself, which the system gives up on after a number of steps.
  fs::create_symlink("loop", t.path / "data" / "loop");
  // A FIFO of our own stands for a device: a faulty write through a link to a real one would
  // replace it for the whole machine.
  ASSERT_EQ(::mkfifo((t.path / "pipe").c_str(), 0600), 0);
  fs::create_symlink(t.path / "pipe", t.path / "data" / "to-device");
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {{"dangling", "No such file or directory"},
                        {"to-folder", "not a regular file"},
                        {"loop", "Too many levels of symbolic links"},
                        {"to-device", "not a regular file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(eng::atomicWriteFile(t.path / "data" / c.name, "x", &why));
    EXPECT_EQ(why, c.why);
    EXPECT_TRUE(fs::is_symlink(t.path / "data" / c.name)) << "the link stays as it was";
  }
  // Looks at the far ends: refusing is not enough if something was created there first.
  EXPECT_FALSE(fs::exists(t.path / "outside"));
  EXPECT_TRUE(fs::is_empty(t.path / "folder"));
}

TEST(AtomicWrite, StaleTemporaryFilesOfDeadWritersAreRemoved) {
  vgtest::TempDir t;
  // A child that exits at once and is waited for leaves a process id that no longer runs.
  pid_t dead = ::fork();
  // _exit skips the exit handlers and stream flushing that the child copied from the test process.
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string deadTmp = ".settings.txt.tmp" + std::to_string(dead) + "-3";
  // The parent process is still running, so its file may be in use.
  const std::string liveTmp = ".ep1.txt.tmp" + std::to_string(::getppid()) + "-0";
  // A file of this very process counts as live too.
  const std::string ownTmp = ".ep1.txt.tmp" + std::to_string(::getpid()) + "-9";
  for (const std::string& n :
       {deadTmp, std::string(".ep1.txt.tmp") + std::to_string(dead) + "-12", liveTmp, ownTmp,
        std::string("notes.tmp1-2"), std::string(".x.tmp-1"), std::string("settings.txt")})
    std::ofstream(t.path / n) << "x";
  // Only the two files with the dead id go. "notes.tmp1-2" has no leading dot and ".x.tmp-1" has
  // no process id, so neither has the form of a temporary name, and settings.txt is an ordinary
  // file.
  EXPECT_EQ(eng::removeStaleTempFiles(t.path), 2);
  EXPECT_FALSE(fs::exists(t.path / deadTmp));
  for (const std::string& n :
       {liveTmp, ownTmp, std::string("notes.tmp1-2"), std::string(".x.tmp-1"), std::string("settings.txt")})
    EXPECT_TRUE(fs::exists(t.path / n)) << n;
}

// Stricter than resource paths: a name may hold no separator at all, and even "x.." is refused.
// Reading and writing both have to apply the check.
TEST(Documents, NamesStayInsideTheFolder) {
  vgtest::TempDir t;
  eng::Documents d(t.path / "docs");
  for (const char* n : {"", ".", "..", "a/b", "a\\b", "../x", "x..", "/etc/passwd", "c:x"}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(eng::Documents::isSafeName(n));
    EXPECT_FALSE(d.write(n, "x"));
    EXPECT_FALSE(d.read(n));
  }
  // From docs, "../x" would have landed here.
  EXPECT_FALSE(fs::exists(t.path / "x"));

  ASSERT_TRUE(d.write("progress.json", "{}"));  // creates the folder
  EXPECT_TRUE(d.exists("progress.json"));
  EXPECT_EQ(d.read("progress.json"), "{}");
  ASSERT_TRUE(d.rename("progress.json", "progress.bak"));
  EXPECT_FALSE(d.exists("progress.json"));
  // The new name is checked as well as the old one.
  EXPECT_FALSE(d.rename("progress.bak", "../out"));
  EXPECT_TRUE(d.remove("progress.bak"));
  // Removing a file that is not there reports false.
  EXPECT_FALSE(d.remove("progress.bak"));

  // Without a folder there is nowhere to write, so the call fails.
  eng::Documents none;
  EXPECT_FALSE(none.write("a", "b"));
}

}  // namespace
