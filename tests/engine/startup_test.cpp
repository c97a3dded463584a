/*
 * Tests engine settings, startup and shutdown. TSettings::Read falls back to defaults for a
 * missing file, section or key. Startup connects the storage link and initialises the chart
 * module; Shutdown closes them, writes the settings and debug log, and saves the project unless
 * told not to. One running engine locks the project folder, so a second engine on the same folder
 * is refused. Fakes record the calls made on the storage and chart links, and the last tests cover
 * the command-line macro and template.
 */
#include "core/text_codec.h"
#include "engine/gx_link.h"
#include "engine/project_lock.h"
#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

// Reads in binary mode so CRLF breaks are compared as written.
std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(EngineSettings, DefaultsWithoutFileOrSection) {
  TempAppFolder app;
  app.Write("TarvoKVR.ini", "[Main]\r\nHints=0\r\n");
  // A missing file and a file with only Hints in it both give the same defaults.
  for (const std::string& file : {app.File("none.ini"), app.File("TarvoKVR.ini")}) {
    const TSettings s = TSettings::Read(file);
    EXPECT_EQ(s.SmallestStep, 1E-8);
    EXPECT_EQ(s.SmallestValue, 1E-13);
    EXPECT_FALSE(s.DebugLog);
    EXPECT_EQ(s.Storage.Host, "localhost");
    EXPECT_EQ(s.Storage.Login, "root");
    EXPECT_EQ(s.Storage.Password, "");
    EXPECT_EQ(s.Storage.Name, "KVRST");
    EXPECT_EQ(s.Storage.Port, 3306u);
  }
  // Hints is on by default and turned off by Hints=0.
  EXPECT_TRUE(TSettings::Read(app.File("none.ini")).Hints);
  EXPECT_FALSE(TSettings::Read(app.File("TarvoKVR.ini")).Hints);
}

TEST(EngineSettings, OnlyDebugOneTurnsTheLogOn) {
  TempAppFolder app;
  for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{
           {"1", true}, {"yes", false}, {"true", false}, {"01", false}, {"0", false}}) {
    // The section and key are written in lower case, so the names are matched in any case. Only
    // the exact value "1" turns the log on.
    app.Write("TarvoKVR.ini", "[main]\r\ndebug=" + value + "\r\n");
    EXPECT_EQ(TSettings::Read(app.File("TarvoKVR.ini")).DebugLog, on) << value;
  }
}

TEST(EngineSettings, ReadsStorageSection) {
  TempAppFolder app;
  app.Write("TarvoKVR.ini", "[StorageDB]\r\nHost=db1\r\nLogin=op\r\nPassword=p\r\nName=N\r\nPort=3307\r\n");
  const TStorageSettings s = TSettings::Read(app.File("TarvoKVR.ini")).Storage;
  EXPECT_EQ(s.Host, "db1");
  EXPECT_EQ(s.Login, "op");
  EXPECT_EQ(s.Password, "p");
  EXPECT_EQ(s.Name, "N");
  EXPECT_EQ(s.Port, 3307u);
}

// Logs each Connect with host and port, and each Close. reachable is false, so Connect reports
// failure.
struct FakeStorage : IStorageLink {
  bool Connect(const TStorageSettings& s) override {
    calls.push_back("connect " + s.Host + ":" + std::to_string(s.Port));
    return reachable;
  }
  void Close() override { calls.push_back("close"); }
  bool reachable = false;
  Strings calls;
};

// RunGX adds a "sheet" KVR and then throws, so the test can see that the failure is swallowed and
// the added KVR stays.
struct FakeGX : IGXLink {
  explicit FakeGX(Strings& log) : log(log) {}
  void InitGX(IHostServices&) override { log.push_back("init"); }
  void RunGX(TKVRList& list) override {
    log.push_back("run");
    list.AddNew("sheet", "");
    throw std::runtime_error("chart failed");
  }
  void DoneGX() override { log.push_back("done"); }
  Strings& log;
};

class EngineStartup : public EngineTest {};

TEST_F(EngineStartup, StorageThatCannotConnectIsReportedAndTheProgramGoesOn) {
  app.Write("TarvoKVR.ini", "[StorageDB]\r\nHost=db9\r\n");
  FakeStorage storage;
  engine.AttachStorage(&storage);
  // Only Host is set, so the port stays at its default of 3306. The failed connection is reported
  // once with an error icon, and startup continues.
  engine.Startup();
  EXPECT_FALSE(engine.StorageConnected());
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].text, "Невозможно подключиться к БД хранилища ! Функции работы с хранилищем недоступны !");
  EXPECT_EQ(host.shown[0].caption, "Ошибка !");
  EXPECT_EQ(host.shown[0].icon, IHostServices::Icon::Error);
  // Close is still called at shutdown, even though Connect failed.
  engine.Shutdown();
  EXPECT_EQ(storage.calls, (Strings{"connect db9:3306", "close"}));
}

TEST_F(EngineStartup, ChartModuleIsInitialisedRunAndFinalised) {
  Strings log;
  FakeGX gx(log);
  engine.AttachGX(&gx);
  engine.Startup();
  EXPECT_EQ(Run("IRunGX"), 0);  // its failure is swallowed
  EXPECT_EQ(Names(), Strings{"sheet"});
  EXPECT_TRUE(host.shown.empty());
  engine.Shutdown();
  EXPECT_EQ(log, (Strings{"init", "run", "done"}));
}

TEST_F(EngineStartup, ShutdownWritesSettingsBackAndTheDebugLog) {
  app.Write("TarvoKVR.ini", "; station\r\n[Main]\r\nSmallestSTEP=0.5\r\nDebug=1\r\n");
  engine.Startup();
  EXPECT_TRUE(State().Debug.On);
  EXPECT_EQ(engine.Settings().SmallestStep, 0.5);
  // A value written meanwhile (settings dialog) is replaced by the one held since start.
  app.Write("TarvoKVR.ini", "; station\r\n[Main]\r\nSmallestSTEP=7\r\nDebug=1\r\n");
  // Runs one command so the debug log has an entry.
  EXPECT_EQ(Run("ICreateKVR", {"a", ""}), 0);
  engine.Shutdown();

  const TSettings written = TSettings::Read(app.File("TarvoKVR.ini"));
  EXPECT_EQ(written.SmallestStep, 0.5);
  EXPECT_EQ(written.SmallestValue, 1E-13);
  EXPECT_TRUE(written.Hints);
  EXPECT_TRUE(written.DebugLog);
  // The leading comment line of the ini survives the rewrite.
  EXPECT_EQ(ReadBytes(app.File("TarvoKVR.ini")).rfind("; station\r\n", 0), 0u);

  const std::string log = ReadBytes(app.File("DebugInfo.txt"));
  // The log opens with its START line. Each command is written with its arguments joined by
  // commas, so the empty second argument gives "ICreateKVR(a,)". Its time in ms follows, and the
  // END line closes the log.
  EXPECT_EQ(log.rfind("---------------------START Debug\r\nICreateKVR(a,) - ", 0), 0u) << log;
  EXPECT_TRUE(log.ends_with(" ms\r\n---------------------END Debug\r\n")) << log;
}

TEST_F(EngineStartup, WithoutDebugNoLogIsWritten) {
  engine.Startup();
  EXPECT_EQ(Run("IClone"), 0);
  engine.Shutdown();
  EXPECT_FALSE(std::filesystem::exists(app.File("DebugInfo.txt")));
  // Without Debug=1, no log is written, but the settings file is still written at shutdown.
  EXPECT_TRUE(std::filesystem::exists(app.File("TarvoKVR.ini")));
}

TEST_F(EngineStartup, ProjectIsKeptBetweenRunsUnlessNotSaved) {
  engine.Startup();
  EXPECT_EQ(List().ProjectName, "Default");
  // The later KVR goes to the top, so the saved order is A, B.
  Run("ICreateKVR", {"B", ""});
  Run("ICreateKVR", {"A", ""});
  engine.Shutdown();
  // Shutdown empties the list after saving the project.
  EXPECT_EQ(List().Count(), 0);

  {
    FakeHost host2;
    TEngine second(app.Path(), host2);
    second.Startup();
    ASSERT_EQ(second.List().Count(), 2);
    EXPECT_EQ(second.List().Get(0).Name, "A");
    second.RunCommand("ICreateKVR", {"C", ""});
    // Shutdown(false) does not save, so C is lost.
    second.Shutdown(false);
  }
  engine.Startup();
  EXPECT_EQ(Names(), (Strings{"A", "B"}));
  engine.Shutdown();
}

TEST_F(EngineStartup, SecondProgramOnTheSameProjectFolderIsRefusedAndChangesNothing) {
  app.Write("Projects/old.v", "x");
  app.Write("TarvoKVR.ini", "[Main]\r\nDebug=1\r\n");
  const std::string iniBefore = ReadBytes(app.File("TarvoKVR.ini"));
  FakeHost host2;
  TEngine second(app.Path(), host2);
  second.Startup();
  // The second engine's Startup removes the old project file.
  EXPECT_FALSE(std::filesystem::exists(app.File("Projects/old.v")));
  second.RunCommand("ICreateKVR", {"mine", ""});

  app.Write("Projects/keep.v", "x");
  // This engine is refused while the second one holds the folder. keep.v is left in place.
  EXPECT_THROW(engine.Startup(), ProjectLockedError);
  EXPECT_FALSE(engine.Started());
  EXPECT_TRUE(std::filesystem::exists(app.File("Projects/keep.v")));
  engine.Shutdown();  // nothing to do
  // After the refused start, Shutdown writes neither a project count nor the ini.
  EXPECT_FALSE(std::filesystem::exists(app.File("Projects/kvrcount")));
  EXPECT_EQ(ReadBytes(app.File("TarvoKVR.ini")), iniBefore);

  second.Shutdown();
  engine.Startup();  // free again once the holder has saved
  // After the holder saved, this engine loads its project, "mine".
  EXPECT_EQ(Names(), Strings{"mine"});
  engine.Shutdown();
}

TEST_F(EngineStartup, UnreadableProjectFailsStartupAndReleasesTheFolder) {
  app.Write("Projects/kvrcount", "many\r\n");
  // A project count that is not a number fails startup with TarvoError.
  EXPECT_THROW(engine.Startup(), TarvoError);
  EXPECT_FALSE(engine.Started());
  TProjectLock lock;
  // The failed start released the lock, so a fresh lock can take the folder, and the bad count
  // file is left as it was.
  EXPECT_NO_THROW(lock.Acquire(engine.ProjectFolder()));
  EXPECT_EQ(ReadBytes(app.File("Projects/kvrcount")), "many\r\n");
}

}  // namespace
}  // namespace tarvo::testing

namespace tarvo::testing {
namespace {

TEST(StartupOptions, MacroAndTemplateOnlyInTheFirstTwoPositions) {
  struct Case {
    std::vector<std::string> args;
    bool developer;
    std::string macro, templ;
  };
  // "-M" in upper case is not recognised, and "-m" with no value sets nothing. With -d first, the
  // -t that comes fourth is ignored. A -t right after -m is taken as the macro value.
  const std::vector<Case> cases = {
      {{}, false, "", ""},
      {{"-d"}, true, "", ""},
      {{"-m", "\\Macro\\a.mrs"}, false, "\\Macro\\a.mrs", ""},
      {{"-d", "-t", "sheet.tpl"}, true, "", "sheet.tpl"},
      {{"-d", "-m", "\\Macro\\a.mrs", "-t", "x"}, true, "\\Macro\\a.mrs", ""},
      {{"-m", "-t", "x"}, false, "-t", "x"},
      {{"-M", "\\Macro\\a.mrs"}, false, "", ""},
      {{"-m"}, false, "", ""},
  };
  for (const Case& c : cases) {
    const TStartupOptions o = ParseStartupOptions(c.args);
    EXPECT_EQ(o.Developer, c.developer) << ::testing::PrintToString(c.args);
    EXPECT_EQ(o.Macro, c.macro) << ::testing::PrintToString(c.args);
    EXPECT_EQ(o.Template, c.templ) << ::testing::PrintToString(c.args);
  }
}

TEST_F(EngineStartup, StartupMacroRunsBeforeTheTemplateAndMissingFilesAreSkipped) {
  Strings log;
  FakeGX gx(log);
  engine.AttachGX(&gx);
  app.WriteMacro("start.mrs", {"ICreateKVR(fromMacro,)"});
  app.Write("Templates/sheet.tpl", "");
  engine.Startup();
  // The macro's KVR is created first, then the template's AutoCanvaCreate, which carries the
  // template name as its comment, then the chart fake's sheet. Each newer KVR sits above the older
  // ones.
  engine.RunStartupOptions({false, "\\Macro\\start.mrs", "sheet.tpl"});
  EXPECT_EQ(Names(), (Strings{"sheet", "AutoCanvaCreate", "fromMacro"}));
  EXPECT_EQ(List().Get(1).Comment, "sheet.tpl");
  // A missing macro and a missing template are skipped without adding KVRs or showing a message.
  engine.RunStartupOptions({false, "\\Macro\\none.mrs", "none.tpl"});
  EXPECT_EQ(List().Count(), 3);
  EXPECT_TRUE(host.shown.empty());
  // Shutdown(false) so nothing from this run is saved.
  engine.Shutdown(false);
}

}  // namespace
}  // namespace tarvo::testing
