/*
 * Tests TModuleHost, which loads module libraries from below an application folder and calls their
 * exported functions on a TKVRList. Each test gets a fresh TempAppFolder holding copies of the
 * built test libraries, plus a text file and a folder that are both named like libraries. IsLoaded
 * asks the dynamic loader whether a library is already mapped, without loading it. The tests fix
 * how a function is found by library and function name, the code and status of every failed call,
 * what a throwing module leaves in the list, and unloading in load order.
 */
#include "modhost/module_host.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/kvr_list.h"
#include "core/module_abi.h"
#include "modhost/app_folder.h"

namespace tarvo {
namespace {

using testing::TempAppFolder;
using Status = TModuleCallStatus;

class ModuleHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.AddModule("Modules/probe.dll", "probe");
    app.AddModule("Modules/first.dll", "first");
    app.AddModule("Modules/second.dll", "second");
    app.AddModule("Modules/unresolved.dll", "unresolved");
    app.AddModule("Modules/otherabi.dll", "otherabi");
    app.AddModule("Modules/example.dll", "example");
    app.AddFile("Modules/text.dll", "not a library\r\n");
    app.AddFolder("Modules/folder.dll");
  }

  // With RTLD_NOLOAD, dlopen returns a handle only for a library already in the process and adds a
  // reference to it, so the dlclose balances that reference.
  bool IsLoaded(const std::string& relative) const {
    void* handle = dlopen((app / relative).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }

  TempAppFolder app;
  // Member order matters: app is built before host, because host takes app.Path(). Members are
  // destroyed in reverse order, so the host unloads its libraries before the folder is removed.
  TKVRList list{""};
  TModuleHost host{app.Path()};
};

// Once first.dll is loaded, a call for Shared is answered by it whatever path is given, even the
// nonexistent none.dll, and second.dll is never loaded. Asking for OnlySecond, which only
// second.dll exports, loads it as a second entry. After that, Shared still comes from first.dll.
TEST_F(ModuleHostTest, NameOfLoadedLibraryWinsWhateverThePath) {
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\first.dll", "Shared"), 11);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\second.dll", "Shared"), 11);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\none.dll", "Shared"), 11);
  EXPECT_EQ(host.LoadedEntries(), std::vector<bool>{true});
  EXPECT_FALSE(IsLoaded("Modules/second.dll"));

  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\second.dll", "OnlySecond"), 22);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\second.dll", "Shared"), 11);
  EXPECT_EQ(host.LoadedEntries(), (std::vector<bool>{true, true}));
}

// Letter case in the module path is ignored.
TEST_F(ModuleHostTest, ModulePathIgnoresLetterCase) {
  EXPECT_EQ(host.RunExtFunction(list, "\\modules\\FIRST.DLL", "OnlyFirst"), 12);
}

// The function's return value passes through unchanged, negative values included. CountItems sees
// the two KVRs, so the module gets the test's own list. Three calls into one library leave a
// single entry.
TEST_F(ModuleHostTest, ResultsPassThroughAndTheListIsPassed) {
  list.AddNew("a", "");
  list.AddNew("b", "");
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\probe.dll", "Seven"), 7);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\probe.dll", "MinusThree"), -3);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\probe.dll", "CountItems"), 2);
  EXPECT_EQ(host.LoadedEntries(), std::vector<bool>{true});
}

// Each case uses a fresh host, so LoadedEntries shows only that call's entries. A missing file or
// a non-file path adds no entry. A loaded library that lacks the name stays loaded as true. A
// library that fails to load, or reports another contract version, leaves a false entry. Function
// names are case sensitive ("seven" fails), and neither data symbols nor a dependency's functions
// are found. Code is 1 in every case and the list keeps its size.
TEST_F(ModuleHostTest, FailuresOfTheCallGiveOne) {
  struct Case {
    const char* path;
    const char* function;
    Status status;
    std::vector<bool> entries;
  };
  const Case cases[] = {
      {"\\Modules\\none.dll", "Seven", Status::FileNotFound, {}},
      {"\\Modules", "Seven", Status::FileNotFound, {}},
      {"\\Modules\\folder.dll", "Seven", Status::FileNotFound, {}},
      {"", "Seven", Status::FileNotFound, {}},
      {"\\Modules\\probe.dll", "NoSuchName", Status::NoSuchFunction, {true}},
      {"\\Modules\\probe.dll", "seven", Status::NoSuchFunction, {true}},
      {"\\Modules\\probe.dll", "ProbeData", Status::NoSuchFunction, {true}},  // data, not code
      {"\\Modules\\probe.dll", "malloc", Status::NoSuchFunction, {true}},     // a dependency's
      {"\\Modules\\probe.dll", "", Status::NoSuchFunction, {true}},
      {"\\Modules\\unresolved.dll", "NeedsMissing", Status::DoesNotLoad, {false}},
      {"\\Modules\\text.dll", "Seven", Status::DoesNotLoad, {false}},
      // Built for another module contract: refused (and closed) before any call.
      {"\\Modules\\otherabi.dll", "Seven", Status::WrongAbi, {false}},
  };
  for (const Case& c : cases) {
    TModuleHost fresh(app.Path());
    list.AddNew("kept", "");
    const int before = list.Count();
    const TModuleCallResult result = fresh.Call(list, c.path, c.function);
    EXPECT_EQ(result.Code, 1) << c.path << " " << c.function;
    EXPECT_EQ(result.Status, c.status) << c.path << " " << c.function << ": " << result.Detail;
    EXPECT_EQ(fresh.LoadedEntries(), c.entries) << c.path << " " << c.function;
    EXPECT_EQ(list.Count(), before) << c.path << " " << c.function;
  }
}

// first.dll stays loaded after Seven is not found in it. The later call naming probe.dll for
// OnlyFirst is then answered from the already loaded first.dll, with result 12.
TEST_F(ModuleHostTest, LibraryWithoutTheFunctionStaysLoaded) {
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\first.dll", "Seven"), 1);
  EXPECT_TRUE(IsLoaded("Modules/first.dll"));
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\probe.dll", "OnlyFirst"), 12);
}

// A failed load leaves a false entry. Calling again tries the load again and appends another false
// entry instead of reusing the first, giving entries false, true, false.
TEST_F(ModuleHostTest, FailedLoadAddsAnEmptyEntryAndIsTriedAgain) {
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\unresolved.dll", "NeedsMissing"), 1);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\first.dll", "Shared"), 11);
  EXPECT_EQ(host.Call(list, "\\Modules\\unresolved.dll", "NeedsMissing").Status, Status::DoesNotLoad);
  EXPECT_EQ(host.LoadedEntries(), (std::vector<bool>{false, true, false}));
}

// A std::exception from a module gives Code 1, status ModuleRaised and its what() text as Detail.
// The KVR pushed before the throw stays on top of the list. Reading index 99 of a two-KVR list and
// throwing a plain int also give 1 and leave the count at 2.
TEST_F(ModuleHostTest, ExceptionFromModuleGivesOneAndKeepsItsChanges) {
  list.AddNew("operand", "");
  const TModuleCallResult thrown = host.Call(list, "\\Modules\\probe.dll", "PushThenThrow");
  EXPECT_EQ(thrown.Code, 1);
  EXPECT_EQ(thrown.Status, Status::ModuleRaised);
  EXPECT_EQ(thrown.Detail, "module failure");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0).Name, "Pushed");

  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\probe.dll", "ReadMissingIndex"), 1);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\probe.dll", "ThrowNonStd"), 1);
  EXPECT_EQ(list.Count(), 2);
}

// Each test library's destructor appends its name to the file named by TARVO_MODHOST_UNLOAD_LOG.
// The log must read second, probe, first, which is the load order; the failed unresolved load
// writes nothing. After UnloadAll no entries remain and probe.dll is unmapped, yet the next call
// loads it again.
TEST_F(ModuleHostTest, UnloadAllUnloadsInLoadOrder) {
  const std::string log = (app / "unload.log").string();
  setenv("TARVO_MODHOST_UNLOAD_LOG", log.c_str(), 1);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\second.dll", "OnlySecond"), 22);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\probe.dll", "Seven"), 7);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\unresolved.dll", "NeedsMissing"), 1);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\first.dll", "OnlyFirst"), 12);

  host.UnloadAll();
  unsetenv("TARVO_MODHOST_UNLOAD_LOG");
  EXPECT_EQ(app.Read("unload.log"), "second\nprobe\nfirst\n");
  EXPECT_TRUE(host.LoadedEntries().empty());
  EXPECT_FALSE(IsLoaded("Modules/probe.dll"));

  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\probe.dll", "Seven"), 7);
}

// The example module of the README: results as TModuleResult, the pushed KVR owned by
// the list, which outlives the library.
TEST_F(ModuleHostTest, ExampleModuleFollowsTheContract) {
  // ExSumOfY is called three times. On an empty list it returns TooFewKVRs, and on one empty KVR
  // it returns EmptyKVR. After the points (0, 1.5) and (1, 2) are added it returns 0 and pushes a
  // one-point KVR named SumOfY with y = 1.5 + 2 = 3.5, whose comment is the top KVR's name. The
  // list is checked after UnloadAll, so the pushed KVR outlives the library.
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\example.dll", "ExSumOfY"),
            ResultCode(TModuleResult::TooFewKVRs));
  list.AddNew("curve", "");
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\example.dll", "ExSumOfY"),
            ResultCode(TModuleResult::EmptyKVR));
  list.Get(0).AddXY(0, 1.5);
  list.Get(0).AddXY(1, 2);
  EXPECT_EQ(host.RunExtFunction(list, "\\Modules\\example.dll", "ExSumOfY"), 0);
  host.UnloadAll();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0).Name, "SumOfY");
  EXPECT_EQ(list.Get(0).Comment, "curve");
  EXPECT_EQ(list.Get(0).Point(0).y, 3.5);
}

// Destroying a host unloads its libraries: first.dll is mapped while scoped lives and is gone once
// the block ends.
TEST_F(ModuleHostTest, DestroyingTheHostUnloads) {
  {
    TModuleHost scoped(app.Path());
    EXPECT_EQ(scoped.RunExtFunction(list, "\\Modules\\first.dll", "OnlyFirst"), 12);
    EXPECT_TRUE(IsLoaded("Modules/first.dll"));
  }
  EXPECT_FALSE(IsLoaded("Modules/first.dll"));
}

}  // namespace
}  // namespace tarvo
