#include "core/file_io.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/errors.h"
#include "core/kvr_list.h"
#include "core/text_codec.h"
#include "support/write_fault.h"
#include "temp_folder.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using testing::WriteFault;

// Files left in folder (recursively) whose name ends with the temporary suffix.
int TemporaryFiles(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().string().ends_with(".tmp~")) ++n;
  return n;
}

// Checks file permissions as an ordinary user would meet them while it lives, also in
// a test run as root (whose file access ignores them otherwise).
class WithoutPrivileges {
 public:
  WithoutPrivileges() {
    if (::geteuid() == 0) ::setfsuid(65534);  // nobody
  }
  ~WithoutPrivileges() {
    if (::geteuid() == 0) ::setfsuid(0);
  }
};

// The readers of the layer over the files they meet: the bytes of a readable file as
// they are, and for one that cannot be read the one message naming the path and cause.
TEST(ReadFile, ReadsBytesOrReportsWhyNot) {
  TempFolder dir;
  ::chmod(dir.Path().c_str(), 0755);  // open to every user but for the locked file
  WriteBytes(dir / "empty", "");
  WriteBytes(dir / "marked", "\xEF\xBB\xBFline\r\n");
  WriteBytes(dir / "locked", "secret");
  ::chmod((dir / "locked").c_str(), 0);
  std::string big(3 << 20, 'x');
  big.back() = 'y';
  WriteBytes(dir / "big", big);
  struct Case {
    const char* name;
    std::string bytes;  // what is read, when it can be
    int error;          // the cause reported otherwise
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"marked", "\xEF\xBB\xBFline\r\n", 0},  // a byte-order mark is part of the bytes
      {"big", big, 0},
      {"missing", "", ENOENT},
      {"", "", EISDIR},  // the folder itself
      {"locked", "", EACCES},
  };
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    const std::string expected =
        "Cannot open file \"" + path + "\". " + (c.error != 0 ? std::strerror(c.error) : "");
    WithoutPrivileges user;
    try {
      EXPECT_EQ(ReadFile(path), c.bytes) << path;
      EXPECT_EQ(c.error, 0) << path << ": no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.what(), expected);
    }
    try {
      TInputFile file(path);
      EXPECT_EQ(file.Size(), std::optional<uint64_t>(c.bytes.size())) << path;
      EXPECT_EQ(c.error, 0) << path << ": no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.what(), expected);
    }
  }
  EXPECT_EQ(TInputFile("/dev/null").Size(), std::nullopt);  // a device: size not known ahead
  EXPECT_EQ(ReadFile("/dev/null"), "");
}

TEST(TOutputFile, WritesInPiecesAndReportsFailures) {
  TempFolder dir;
  {
    TOutputFile out(dir / "a.sql");
    out.Write("head;");
    out.Write("");
    out.Write("tail;");
    out.Close();
  }
  EXPECT_EQ(ReadBytes(dir / "a.sql"), "head;tail;");
  try {
    TOutputFile out(dir.Path().string());
    ADD_FAILURE() << "a folder was opened for writing";
  } catch (const FileError& e) {
    EXPECT_EQ(e.what(), "Cannot create file \"" + dir.Path().string() + "\". " + std::strerror(EISDIR));
  }
  TOutputFile out(dir / "b.sql");
  WriteFault fault(WriteFault::Kind::NoSpace);
  try {
    out.Write("x");
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.what(), "Write error in file \"" + dir / "b.sql" + "\". " + std::strerror(ENOSPC));
  }
}

TEST(CreateFolder, MakesMissingParentsAndNamesTheFolderItCannotMake) {
  TempFolder dir;
  CreateFolder(dir / "a/b/c");
  CreateFolder(dir / "a/b/c");  // already there
  EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b/c"));
  WriteBytes(dir / "plain", "x");
  for (const std::string folder : {dir / "plain", dir / "plain/sub"}) {
    try {
      CreateFolder(folder);
      ADD_FAILURE() << folder << " was made";
    } catch (const FileError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("Cannot create folder \"" + folder + "\". ")) << e.what();
    }
  }
}

TEST(WriteFileAtomic, WritesAllPartsInOrder) {
  TempFolder dir;
  WriteFileAtomic(dir / "a.bin", {"head", "", "tail"});
  EXPECT_EQ(ReadBytes(dir / "a.bin"), "headtail");
  EXPECT_EQ(TemporaryFiles(dir.Path()), 0);
  EXPECT_THROW(WriteFileAtomic(dir / "no/such/folder.bin", "x"), FileError);
}

TEST(WriteFileAtomic, KeepsThePermissionsOfTheReplacedFileWhenAsked) {
  TempFolder dir;
  const std::string path = dir / "a.las";
  WriteFileAtomic(path, "old");
  ::chmod(path.c_str(), 0600);
  WriteFileAtomic(path, "new", TReplaceMode::KeepReplaced);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadBytes(path), "new");
}

// Every writer of the file layer, under every kind of write failure: the failure is
// reported, the previous file stays as it was, nothing temporary is left behind.
TEST(WriteFileAtomic, FailedWritesKeepThePreviousFile) {
  struct Writer {
    const char* name;
    std::function<void(const TempFolder&)> write;  // writes the file(s) anew
    const char* file;                             // the file that must stay intact
  };
  auto kvrWith = [](TKVR& k) {
    k.Attrs.Add("a", 1, "", TVariant::Int32(1));
    for (int i = 0; i < 5000; ++i) k.AddXY(i, i);
  };
  const Writer writers[] = {
      {"project save",
       [&](const TempFolder& dir) {
         TKVRList list(dir / "Projects/");
         list.AddNew("new", "");
         kvrWith(list.Get(0));
         list.SaveProject();
       },
       "Projects/0.kvr"},
      {".kvr export",
       [&](const TempFolder& dir) {
         TKVR k("new", 1, "", "");
         kvrWith(k);
         k.SaveToFile(dir / "export.kvr");
       },
       "export.kvr"},
      {"text file (report, protocol, settings)",
       [](const TempFolder& dir) { WriteTextLines(dir / "report.txt", std::vector<std::string>(500, "новая строка")); },
       "report.txt"},
  };
  struct Fault { WriteFault::Kind kind; size_t allowed; const char* name; };
  const Fault faults[] = {{WriteFault::Kind::NoSpace, 0, "no space"},
                          {WriteFault::Kind::NoSpace, 100, "no space half-way"},
                          {WriteFault::Kind::NoPermission, 0, "no permission"},
                          {WriteFault::Kind::Short, 7, "short write"}};
  for (const Writer& w : writers) {
    for (const Fault& f : faults) {
      TempFolder dir;
      {
        TKVRList list(dir / "Projects/");
        list.AddNew("old", "");
        list.SaveProject();
        TKVR k("old", 1, "", "");
        k.SaveToFile(dir / "export.kvr");
        WriteTextLines(dir / "report.txt", {"old"});
      }
      const std::string before = ReadBytes(dir / w.file);
      {
        WriteFault fault(f.kind, f.allowed);
        try {
          w.write(dir);
          ADD_FAILURE() << w.name << ", " << f.name << ": no error";
        } catch (const FileError& e) {
          EXPECT_NE(std::string(e.what()).find(dir.Path().string()), std::string::npos) << e.what();
        }
      }
      EXPECT_EQ(ReadBytes(dir / w.file), before) << w.name << ", " << f.name;
      EXPECT_EQ(TemporaryFiles(dir.Path()), 0) << w.name << ", " << f.name;
      EXPECT_FALSE(fs::exists(dir / "Projects/.saving")) << w.name << ", " << f.name;
      TKVRList back(dir / "Projects/");
      back.LoadProject();
      ASSERT_EQ(back.Count(), 1) << w.name << ", " << f.name;
      EXPECT_EQ(back.Get(0).Name, "old") << w.name << ", " << f.name;
    }
  }
}

}  // namespace
}  // namespace tarvo
