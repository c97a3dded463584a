/*
 * Tests the rules behind the main window's actions, calling the functions directly without an
 * engine. It covers whether each action is enabled for a set of window facts, which KVRs a move
 * may target, and which arguments the move command gets. It also covers how a save file name is
 * derived and how the options input is written to the ini file.
 */
#include "engine/main_actions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/errors.h"
#include "core/ini_file.h"
#include "engine/settings.h"
#include "engine/text_utils.h"

namespace tarvo {
namespace {

TEST(MainActionsTest, EnablingRules) {
  using A = TMainAction;
  // Designated initializers leave the unnamed facts at their defaults, so each case names only
  // what it needs.
  struct Case {
    A action;
    TWindowFacts facts;
    bool enabled;
  } cases[] = {
      {A::MoveToLast, {.Count = 3, .Current = 2}, false},
      {A::MoveToFirst, {.Count = 3, .Current = 2}, true},
      {A::MoveToFirst, {.Count = 3, .Current = 0}, false},
      {A::MoveKVR, {.Count = 2, .Current = 0}, false},
      {A::MoveKVR, {.Count = 2, .Current = 1}, true},
      {A::MoveKVR, {.Count = 1, .Current = 0}, false},
      {A::MoveKVR, {.Count = 3, .Current = -1}, false},
      {A::SaveStorage, {.Count = 1, .Marked = 1}, false},
      {A::SaveStorage, {.Count = 1, .Marked = 1, .StorageConnected = true}, true},
      {A::LoadStorage, {.StorageConnected = true}, true},
      {A::SelectAllKVR, {.Count = 2, .Marked = 2}, false},
      {A::SelectAllKVR, {.Count = 2, .Marked = 1}, true},
      {A::UnSelectAllKVR, {.Count = 2, .Marked = 0}, false},
      {A::InvertSelection, {.Count = 0}, false},
      {A::DeleteCurrentKVR, {.Count = 2, .Current = 2}, false},  // a stale focused row
      {A::RefreshKVRForm, {.Count = 1, .Current = 0, .Editors = 1}, false},
      {A::RefreshKVRForm, {.Count = 1, .Current = 0, .Editors = 1, .CurrentHasEditor = true}, true},
      {A::WinCloseAll, {.ChildWindows = 1}, true},
  };
  // The action is printed as a number, along with Count and Current, so a failing case can be
  // found.
  for (const Case& c : cases)
    EXPECT_EQ(MainActionEnabled(c.action, c.facts), c.enabled)
        << static_cast<int>(c.action) << " count " << c.facts.Count << " current " << c.facts.Current;
}

TEST(MainActionsTest, MoveCandidatesAndCommand) {
  // A, B, C, D with B focused: A and D are offered.
  EXPECT_EQ(MoveCandidates(4, 1), (std::vector<int>{0, 3}));
  // For focused index 1, a choice of 0 gives the IMove arguments 1,0, and a choice of 1 gives 1,2.
  EXPECT_EQ(MoveCommandArgs(1, 0), (TCommandArgs{"1", "0"}));
  EXPECT_EQ(MoveCommandArgs(1, 1), (TCommandArgs{"1", "2"}));
  // Two KVRs with the first focused offer no target.
  EXPECT_TRUE(MoveCandidates(2, 0).empty());
}

TEST(MainActionsTest, SaveNamesBlankForbiddenCharactersAndFallBack) {
  const std::string temp = SystemTempFolder();
  // '/' is replaced by a blank.
  EXPECT_EQ(KVRSaveBaseName("a/b", 0, temp), "a b");
  EXPECT_EQ(KVRSaveBaseName("c", 1, temp), "c");
  // A 300-character name and an empty name both fall back to "KVR" followed by the index.
  EXPECT_EQ(KVRSaveBaseName(std::string(300, 'x'), 2, temp), "KVR2");
  EXPECT_EQ(KVRSaveBaseName("", 3, temp), "KVR3");
}

TEST(MainActionsTest, WriteOptionsWritesAllOrNothing) {
  const std::string ini = (std::filesystem::temp_directory_path() / "tarvo_options_test.ini").string();
  std::filesystem::remove(ini);
  TOptionsInput input{"1E-10", "abc", false, {"db", "u", "p", "N", 3307}};
  // The unparsable value makes WriteOptions throw ConvertError, and no file is created.
  EXPECT_THROW(WriteOptions(ini, input), ConvertError);
  EXPECT_FALSE(std::filesystem::exists(ini));
  input.SmallestStep = "0.5";
  // Once SmallestStep is a number, the whole set is written: Hints false becomes "0", and the port
  // becomes "3307".
  WriteOptions(ini, input);
  TIniFile file(ini);
  EXPECT_EQ(file.ReadFloat("Main", "SmallestSTEP", 0), 0.5);
  EXPECT_EQ(file.ReadString("Main", "Hints", ""), "0");
  EXPECT_EQ(file.ReadString("StorageDB", "Port", ""), "3307");
  std::filesystem::remove(ini);
}

}  // namespace
}  // namespace tarvo
