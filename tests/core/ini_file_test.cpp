#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "temp_folder.h"

namespace tarvo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A file as the stations have them: UTF-8 here, comments, blank lines, odd spacing.
const char* const kSample =
    "; settings\r\n"
    "[Main]\r\n"
    "  Debug = 1  \r\n"
    "Title=\"  quoted  \"\r\n"
    "Ratio=2.5\r\n"
    "\r\n"
    "[StorageDB]\r\n"
    "Host=localhost\n"
    "Имя=Значение\r\n";

TEST(TIniFile, ReadsIgnoringCaseAndTrimming) {
  TempFolder dir;
  WriteBytes(dir / "a.ini", kSample);
  TIniFile ini(dir / "a.ini");
  EXPECT_EQ(ini.ReadString("main", "DEBUG", "x"), "1");
  EXPECT_EQ(ini.ReadString("Main", "Title", ""), "  quoted  ");
  EXPECT_EQ(ini.ReadString("storagedb", "имя", ""), "Значение");
  EXPECT_EQ(ini.ReadString("Main", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("Nope", "Host", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Main", "Debug", 7), 1);
  EXPECT_EQ(ini.ReadInteger("Main", "Ratio", 7), 7);  // not an integer: the default
  EXPECT_EQ(ini.ReadFloat("Main", "Ratio", 0), 2.5);
  EXPECT_TRUE(ini.ReadBool("Main", "Debug", false));
  EXPECT_TRUE(ini.SectionExists("STORAGEDB"));
  EXPECT_TRUE(ini.ValueExists("Main", "ratio"));
  EXPECT_FALSE(ini.ValueExists("StorageDB", "Debug"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "StorageDB"}));
  EXPECT_EQ(ini.ReadSection("main"), (std::vector<std::string>{"Debug", "Title", "Ratio"}));
}

// A byte-order mark before Windows-1251 text, and lines ended by CR alone, still give
// the first section; a value no file of the system could hold reads as the default.
TEST(TIniFile, MarkAndLoneCrDoNotHideTheFirstSection) {
  TempFolder dir;
  WriteBytes(dir / "a.ini", "\xEF\xBB\xBF[Main]\rName=\xC4\xE0\rRatio=inf\rStep= 0.5 \r");
  TIniFile ini(dir / "a.ini");
  EXPECT_EQ(ini.ReadString("Main", "Name", ""), "Да");
  EXPECT_EQ(ini.ReadFloat("Main", "Ratio", 3), 3);
  EXPECT_EQ(ini.ReadFloat("Main", "Step", 3), 0.5);
}

// Found by fuzzing: behind two marks the first section was hidden, and the file the
// update wrote read back with another section first, without the value written.
TEST(TIniFile, UpdateBehindTwoMarksReadsBack) {
  TempFolder dir;
  WriteBytes(dir / "a.ini", "\xEF\xBB\xBF\xEF\xBB\xBF[Main]\r\nName=\xC4\xE0\r\nMain]\r\n");
  TIniFile ini(dir / "a.ini");
  EXPECT_EQ(ini.ReadString("Main", "Name", ""), "Да");
  ini.WriteString("Main", "Key", "value");
  ini.UpdateFile();
  TIniFile back(dir / "a.ini");
  EXPECT_EQ(back.ReadString("Main", "Key", ""), "value");
  EXPECT_EQ(back.ReadSections(), std::vector<std::string>{"Main"});
}

TEST(TIniFile, WritesInPlaceKeepingOrderAndComments) {
  TempFolder dir;
  WriteBytes(dir / "a.ini", kSample);
  TIniFile ini(dir / "a.ini");
  ini.WriteInteger("MAIN", "debug", 0);           // updated in place, spelling kept
  ini.WriteString("Main", "New", "Новое");         // end of its section, before the blank line
  ini.WriteBool("Extra", "Flag", true);            // new section at the end
  ini.DeleteKey("StorageDB", "Host");
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(dir / "a.ini"),
            "; settings\r\n"
            "[Main]\r\n"
            "Debug=0\r\n"
            "Title=\"  quoted  \"\r\n"
            "Ratio=2.5\r\n"
            "New=\xCD\xEE\xE2\xEE\xE5\r\n"
            "\r\n"
            "[StorageDB]\r\n"
            "\xC8\xEC\xFF=\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n"
            "[Extra]\r\n"
            "Flag=1\r\n");

  TIniFile again(dir / "a.ini");  // Windows-1251 on disk reads back as the same text
  EXPECT_EQ(again.ReadString("Main", "New", ""), "Новое");
  again.EraseSection("main");
  EXPECT_EQ(again.ReadSections(), (std::vector<std::string>{"StorageDB", "Extra"}));
}

TEST(TIniFile, NewFileIsWrittenOnlyOnUpdate) {
  TempFolder dir;
  TIniFile ini(dir / "new.ini");
  ini.WriteFloat("S", "V", 0.1 + 0.2);
  ini.WriteString("S", "Multi", "a\nb");  // a value stays one line
  ini.AppendRawLine("");
  EXPECT_TRUE(ReadBytes(dir / "new.ini").empty());
  ini.UpdateFile();
  EXPECT_EQ(ReadBytes(dir / "new.ini"), "[S]\r\nV=0.3\r\nMulti=a b\r\n\r\n");
}

}  // namespace
}  // namespace tarvo
