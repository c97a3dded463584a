/*
 * Runs the built kvrbatch end to end through the Kvrbatch fixture, on a temporary application
 * folder. Macros and "-c" commands change the project list. The tests check the bytes of the
 * written .kvr files, the kvrcount file and the exit status: 0 on success, 1 when a step fails and
 * 2 on bad usage. They also check the error text on stderr. Each run starts a new process, so
 * state carries between runs only through the Projects folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/kvrbatch_fixture.h"
#include "engine/project_lock.h"

namespace tarvo {
namespace {

TEST_F(Kvrbatch, MacroCreatesClonesRenamesAndSavesKVRFiles) {
  WriteMacro("make.mrs",
             "ICreateKVR(A,first)\r\n"
             "ISelectKVR(0)\r\n"
             "IClone()\r\n"
             "INameKVR(0,)\r\n"
             "ICommentKVR(0,)\r\n"
             "ISaveToFile(0,out\\empty.kvr)\r\n"
             "ISaveToFile(1,out\\a.kvr)\r\n"
             "IInsertConst(2.5)\r\n"
             "ISaveToFile(0,out\\c.kvr)\r\n");
  fs::create_directories(app_ / "out");
  // The folder and file are written here in other letter case than on disk, yet the macro is
  // found.
  const BatchRun run = Run({"\\macro\\MAKE.mrs"});
  ASSERT_EQ(run.status, 0) << run.err;

  // An empty KVR takes 24 bytes. That is eight length-prefixed strings of 2 bytes each, plus one
  // byte more for each of "X" and "Y" (18 in all), followed by the 6 trailing bytes.
  EXPECT_EQ(KvrBytes("", "").size(), 24u);
  EXPECT_EQ(ReadFile(app_ / "out" / "empty.kvr"), KvrBytes("", ""));
  EXPECT_EQ(ReadFile(app_ / "out" / "a.kvr"), KvrBytes("A", "first"));
  EXPECT_EQ(ReadFile(app_ / "out" / "c.kvr"), KvrBytes("Const=2.5", "Const", {{0, 2.5}}));
  // The project keeps the list in order: Const, the renamed clone, A.
  EXPECT_EQ(KvrCount(), "3\r\n");
  EXPECT_EQ(ReadFile(app_ / "Projects" / "0.kvr"), KvrBytes("Const=2.5", "Const", {{0, 2.5}}));
  EXPECT_EQ(ReadFile(app_ / "Projects" / "1.kvr"), KvrBytes("", ""));
  EXPECT_EQ(ReadFile(app_ / "Projects" / "2.kvr"), KvrBytes("A", "first"));
}

TEST_F(Kvrbatch, ProjectFolderIsKeptBetweenRunsUnlessNoSave) {
  ASSERT_EQ(Run({"-c", "ICreateKVR(P,kept)"}).status, 0);
  // After the run, the project folder keeps the one created KVR.
  EXPECT_EQ(KvrCount(), "1\r\n");
  // The second run finds P on top and renames it; a plain macro file path works too.
  WriteFile(app_ / "rename.mrs", "<--- Begin Macro --->\nINameKVR(0,Q)\n");
  // A plain path works too, for a macro with LF line endings and no description line.
  ASSERT_EQ(Run({(app_ / "rename.mrs").string()}).status, 0);
  EXPECT_EQ(ReadFile(app_ / "Projects" / "0.kvr"), KvrBytes("Q", "kept"));

  // --no-save runs the command but leaves the saved project with its single KVR.
  ASSERT_EQ(Run({"--no-save", "-c", "ICreateKVR(R,)"}).status, 0);
  EXPECT_EQ(KvrCount(), "1\r\n");
}

// A module call from the command line against an application folder laid out as the
// installation lays it out (the module copied into its Modules folder).
TEST_F(Kvrbatch, ModuleFunctionRunsFromTheApplicationFolder) {
  fs::create_directories(app_ / "Modules");
  fs::copy_file(fs::path(TARVO_APP_BUILD_DIR) / "Modules" / "pairops.dll", app_ / "Modules" / "pairops.dll");
  const BatchRun run = Run({"--no-save", "-c", "IInsertConst(2)", "-c", "IInsertConst(3)", "-c",
                            "IRunExtFunction(\\Modules\\pairops.dll,EFSumm)", "-c", "ISaveToFile(0,sum.kvr)"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(app_ / "sum.kvr"), KvrBytes("KVR", "EFSumm", {{0, 5}}));
}

TEST_F(Kvrbatch, ExitStatusAndStopAtTheFirstFailure) {
  const BatchRun help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  // --help exits with 0 and its text begins with the usage line.
  EXPECT_EQ(help.out.rfind("Usage: kvrbatch [--app-dir DIR]", 0), 0u);

  const BatchRun bad = Run({"--frobnicate"});
  // An unknown option exits with 2 and prints usage before the project is touched: no kvrcount is
  // written.
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("Usage:"), std::string::npos);
  EXPECT_FALSE(fs::exists(app_ / "Projects" / "kvrcount"));

  // With one KVR, index 5 does not exist. The run stops there, and A, created before it, is still
  // saved.
  const BatchRun failed = Run({"-c", "ICreateKVR(A,)", "-c", "ISelectKVR(5)", "-c", "ICreateKVR(B,)"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("Ошибка выполнения функции: ISelectKVR(5)"), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("last error: ISelectKVR(5): "), std::string::npos) << failed.err;
  EXPECT_EQ(KvrCount(), "1\r\n");  // B never ran; what ran is saved

  // A missing macro fails as the IRunMacro call that would have run it.
  const BatchRun missing = Run({"\\Macro\\none.mrs"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("IRunMacro(\\Macro\\none.mrs)"), std::string::npos);
}

TEST_F(Kvrbatch, FailingMacroLineIsReportedWithItsNumber) {
  WriteMacro("m.mrs", "ICreateKVR(A,)\r\n; comment\r\nIMove(0,4)\r\nICreateKVR(B,)\r\n");
  const BatchRun run = Run({"\\Macro\\m.mrs"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Ошибка в строке № 3\nОшибка выполнения функции: IMove(0,4)"), std::string::npos)
      << run.err;
}

TEST_F(Kvrbatch, ValueDialogsTakeTheProposedValue) {
  // The value dialog takes the proposed 2.5, and the KVR is named "Var=2.5".
  WriteMacro("ask.mrs", "IInsertValue(Var,2.5,Float,Введите шаг)\r\nISaveToFile(0,v.kvr)\r\n");
  const BatchRun run = Run({"\\Macro\\ask.mrs"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("Введите шаг [taken: 2.5]"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(app_ / "v.kvr"), KvrBytes("Var=2.5", "", {{0, 2.5}}));
}

TEST_F(Kvrbatch, ProjectFolderHeldByAnotherProgramIsLeftAlone) {
  ASSERT_EQ(Run({"-c", "ICreateKVR(Mine,)"}).status, 0);
  const std::string before = ReadFile(app_ / "Projects" / "0.kvr");
  TProjectLock other;
  // While another holder has the project lock, kvrbatch exits with 1 and leaves both kvrcount and
  // 0.kvr unchanged.
  other.Acquire((app_ / "Projects").string());
  const BatchRun run = Run({"-c", "IDeleteCurrentKVR(0)"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("уже используется"), std::string::npos) << run.err;
  EXPECT_EQ(KvrCount(), "1\r\n");
  EXPECT_EQ(ReadFile(app_ / "Projects" / "0.kvr"), before);
}

TEST_F(Kvrbatch, MissingApplicationFolderIsBadUsage) {
  // This --app-dir follows the one Run adds and names a folder that does not exist. The run ends
  // with 2.
  const BatchRun run = Run({"--app-dir", (app_ / "nowhere").string(), "-c", "IClone()"});
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace tarvo
