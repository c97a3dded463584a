/*
 * Tests of how TKVRList stores a project in a folder on disk. SaveProject writes a kvrcount file
 * holding the entry count and a CRLF, plus one N.kvr file per entry numbered from the top, and
 * LoadProject reads them back. The Project fixture gives each test its own temporary folder, and
 * Fill builds KVRs with comments and a few points each. The tests cover creating the folder and
 * clearing .v files on load, order and serials after a round trip, and missing, malformed or
 * unreadable files. They also cover shrinking saves and a save that fails partway under a file
 * size limit.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/errors.h"
#include "core/kvr_list.h"
#include "support/fake_host.h"
#include "temp_folder.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::FakeHost;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

std::vector<std::string> Names(const TKVRList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i).Name);
  return out;
}

// Only .kvr names are kept, and they are sorted so the file set compares the same whatever order
// the directory lists them in.
std::vector<std::string> KvrFiles(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".kvr") out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class Project : public ::testing::Test {
 protected:
  // Builds a list holding names top to bottom.
  void Fill(TKVRList& list, const std::vector<std::string>& names, size_t points = 2) {
    // AddNew puts each new KVR on top, so names are added from last to first to end up in the
    // given order; the points go to the entry just added at index 0.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      list.AddNew(*it, "comment of " + *it);
      for (size_t i = 0; i < points; ++i) list.Get(0).AddXY(static_cast<double>(i), 1);
    }
  }

  TempFolder dir_;
  // The trailing slash matters, because tests build file paths by appending names straight onto
  // this string.
  std::string folder_ = dir_.Path().string() + "/Projects/";
};

// Constructing a list touches no file; the project load prepares the folder.
TEST_F(Project, LoadCreatesTheFolderAndDeletesOnlyVFiles) {
  const std::string nested = folder_ + "a/b/";
  {
    TKVRList list(nested);
    list.AddNew("x", "");
    // Neither the constructor nor AddNew creates the folder; only LoadProject creates it, parent
    // folders included.
    EXPECT_FALSE(fs::exists(nested));
    list.LoadProject();
  }
  EXPECT_TRUE(fs::is_directory(nested));

  // Among these files only the ones ending in .v are deleted by the load; .kvr, .vv and kvrcount
  // survive.
  for (const char* name : {"x.v", "y.v", "keep.kvr", "keep.vv", "kvrcount"}) WriteBytes(folder_ + name, "0");
  TKVRList list(folder_);
  // Constructing the list deletes nothing yet; the cleanup happens in LoadProject.
  EXPECT_TRUE(fs::exists(folder_ + "x.v"));
  list.LoadProject();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder_))
    if (e.is_regular_file()) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"keep.kvr", "keep.vv", "kvrcount"}));
}

TEST_F(Project, SaveAndLoadKeepTheOrderWithFreshSerialsUnmarked) {
  {
    TKVRList list(folder_);
    Fill(list, {"first", "second", "third"});
    // The mark is not stored in the files: after loading, no entry is marked.
    list.SetMarked(1, true);
    list.SaveProject();
  }
  // The count is written in decimal with a CRLF, and the files are numbered from 0 for the top
  // entry.
  EXPECT_EQ(ReadBytes(folder_ + "kvrcount"), "3\r\n");
  EXPECT_EQ(KvrFiles(folder_), (std::vector<std::string>{"0.kvr", "1.kvr", "2.kvr"}));

  TKVRList list(folder_);
  // Starting the counter at 10 shows that loading hands out fresh serials. Files are read from the
  // highest number down, so the bottom entry "third" gets 11 and the top entry "first" gets 13.
  list.SerialCounter = 10;
  list.LoadProject();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(list.Get(0).Comment, "comment of first");
  EXPECT_EQ(list.Get(2).Count(), 2);
  EXPECT_EQ(list.MarkedCount(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(list.IsMarked(i));
  EXPECT_EQ(list.Get(2).Serial, 11);  // file 2 is read first
  EXPECT_EQ(list.Get(0).Serial, 13);
}

TEST_F(Project, MissingFileDropsTheWholeProject) {
  {
    TKVRList list(folder_);
    Fill(list, {"a", "b", "c"});
    list.SaveProject();
  }
  // With one of the three files gone, the load yields an empty list rather than the two files that
  // remain.
  fs::remove(folder_ + "1.kvr");
  TKVRList list(folder_);
  list.LoadProject();
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(Project, MissingOrEmptyCountGivesAnEmptyList) {
  TKVRList list(folder_);
  // Neither the folder nor the count file exists yet, and the load gives an empty list instead of
  // failing.
  list.LoadProject();
  EXPECT_EQ(list.Count(), 0);

  // A count that is not a number is not read as zero; the load raises ConvertError.
  WriteBytes(folder_ + "kvrcount", "x\r\n");
  EXPECT_THROW(list.LoadProject(), ConvertError);
}

TEST_F(Project, EmptyListWritesZeroAndRemovesOldFiles) {
  {
    TKVRList list(folder_);
    Fill(list, {"a", "b", "c"});
    list.SaveProject();
  }
  WriteBytes(folder_ + "notes.txt", "kept");
  WriteBytes(folder_ + "old.kvr", "stale");
  TKVRList list(folder_);
  // Saving an empty list writes a zero count and removes every .kvr file in the folder, including
  // one the project never wrote. Other files are left alone.
  list.SaveProject();
  EXPECT_EQ(ReadBytes(folder_ + "kvrcount"), "0\r\n");
  EXPECT_TRUE(KvrFiles(folder_).empty());
  EXPECT_EQ(ReadBytes(folder_ + "notes.txt"), "kept");

  // A smaller list leaves no file of the bigger one behind.
  Fill(list, {"x", "y", "z", "w"});
  list.SaveProject();
  list.Delete(0);
  list.Delete(0);
  // After four files were written, saving two entries leaves only 0.kvr and 1.kvr.
  list.SaveProject();
  EXPECT_EQ(KvrFiles(folder_), (std::vector<std::string>{"0.kvr", "1.kvr"}));
}

TEST_F(Project, FileWithInfiniteCoordinateIsSkippedWithAMessage) {
  {
    TKVRList list(folder_);
    Fill(list, {"a", "bad", "c"});
    // An infinite x is saved without error; the problem shows only when the file is read back.
    list.Get(1).AddXY(std::numeric_limits<double>::infinity(), 0);
    list.SaveProject();
  }
  FakeHost host;
  TKVRList list(folder_);
  // With a host set, the skipped file is reported through it by file name, and the remaining
  // entries load in their order.
  list.Application = &host;
  list.LoadProject();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(host.Messages(),
            (std::vector<std::string>{"Файл 1.kvr содержит не корректные данные! Файл не загружен!"}));

  TKVRList headless(folder_);  // no host: skipped silently
  headless.LoadProject();
  EXPECT_EQ(Names(headless), (std::vector<std::string>{"a", "c"}));
}

TEST_F(Project, UnreadableFileStopsTheLoadKeepingWhatWasRead) {
  {
    TKVRList list(folder_);
    Fill(list, {"a", "b", "c"});
    list.SaveProject();
  }
  // Overwriting file 1 with a few bytes makes reading it throw FormatError. Files are read from
  // the highest number down, so "c" from 2.kvr is already in the list and stays there.
  WriteBytes(folder_ + "1.kvr", "\x06\x05" "ab");
  TKVRList list(folder_);
  EXPECT_THROW(list.LoadProject(), FormatError);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"c"}));
}

// Writes beyond this size fail as on a full disk (also when the tests run as root).
class FileSizeLimit {
 public:
  // Only the soft limit is lowered. SIGXFSZ is ignored so that an oversized write fails with an
  // error instead of ending the process.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the earlier limit and signal handler so that later tests can write freely.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  // Copied into the new limit so that the hard limit keeps its old value.
  rlimit old_{};
  void (*oldHandler_)(int);
};

TEST_F(Project, FailedSaveLeavesTheOldProjectLoadable) {
  {
    TKVRList list(folder_);
    Fill(list, {"old0", "old1"});
    list.SaveProject();
  }
  {
    TKVRList list(folder_);
    Fill(list, {"new0", "new1", "huge"});
    // Each of the 100000 points holds two doubles, which puts the data far past the 64 KiB limit
    // set on the next line.
    list.Get(2).SetValues(TKVRValues(100000, TKVRPoint{1, 2}));  // 1.6 MB
    FileSizeLimit limit(64 * 1024);
    EXPECT_THROW(list.SaveProject(), FileError);
  }
  // The folder still holds exactly the two old files, and they load as before, so the failed save
  // replaced none of them.
  TKVRList list(folder_);
  list.LoadProject();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"old0", "old1"}));
  EXPECT_EQ(KvrFiles(folder_), (std::vector<std::string>{"0.kvr", "1.kvr"}));
}

}  // namespace
}  // namespace tarvo
