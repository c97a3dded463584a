#include "core/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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
using testing::WriteFault;

// Files left in folder (recursively) whose name ends with the temporary suffix.
int TemporaryFiles(const fs::path& folder) {
  int n = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().string().ends_with(".tmp~")) ++n;
  return n;
}

TEST(WriteFileAtomic, WritesAllPartsInOrder) {
  TempFolder dir;
  WriteFileAtomic(dir / "a.bin", {"head", "", "tail"});
  EXPECT_EQ(ReadBytes(dir / "a.bin"), "headtail");
  EXPECT_EQ(TemporaryFiles(dir.Path()), 0);
  EXPECT_THROW(WriteFileAtomic(dir / "no/such/folder.bin", "x"), FileError);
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
