/*
 * Exercises the engine's KVR list commands through the EngineTest fixture. Each test builds a list
 * with MakeList, runs a named command with Run, and checks the result code, the order of names and
 * the marks. A result of 0 means the command ran, even when it had nothing to do. A result of -1
 * means it failed, for example on an index outside the list or a file that cannot be written.
 * Editor closing is observed through a FakeEditors host attached to the engine, and file commands
 * use paths inside the fixture's application folder.
 */
#include <cmath>
#include <limits>

#include "engine/editor_host.h"
#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

class ListCommands : public EngineTest {};

// A and C are marked, and A also gets header fields, one attribute and two points, so the clone
// can be compared field by field.
TEST_F(ListCommands, CloneCopiesMarkedKVRsToTheTopUnmarked) {
  MakeList({"A", "B", "C"}, {0, 2});
  TKVR& a = List().Get(0);
  a.XName = "depth";
  a.YDim = "mV";
  a.RelType = 3;
  a.Attrs.Add("k", atInteger, "c", TVariant::Int32(300));
  a.AddXY(1, 2);
  a.AddXY(3, 4);

  // Each clone is put at index 0 in marked order, so the clone of C ends up above the clone of A.
  // The originals shift down to indices 2 to 4 and keep their marks.
  EXPECT_EQ(Run("IClone"), 0);
  EXPECT_EQ(Names(), (Strings{"C", "A", "A", "B", "C"}));
  EXPECT_EQ(List().MarkedCount(), 2);
  EXPECT_FALSE(List().IsMarked(0));
  EXPECT_FALSE(List().IsMarked(1));
  const TKVR& clone = List().Get(1);
  EXPECT_EQ(clone.XName, "depth");
  EXPECT_EQ(clone.YDim, "mV");
  EXPECT_EQ(clone.RelType, 3);
  ASSERT_EQ(clone.Attrs.Count(), 1);
  EXPECT_EQ(clone.Attrs.Get(0).Value, TVariant::Int32(300));
  ASSERT_EQ(clone.Count(), 2);
  EXPECT_EQ(clone.Point(1), (TKVRPoint{3, 4}));
  // Serial is not copied: the clone at index 1 differs from its original A, which is now at index
  // 2.
  EXPECT_NE(clone.Serial, List().Get(2).Serial);
}

TEST_F(ListCommands, CommandsOnAnEmptyListOrWithNothingMarkedDoNothing) {
  // With an empty list, every one of these commands still returns 0.
  for (const char* name : {"IDeleteKVR", "ISelectAllKVR", "IDeselectAllKVR", "IInvertSelection", "IClone"})
    EXPECT_EQ(Run(name), 0) << name;
  MakeList({"A"});
  // One KVR with no mark: delete and clone both succeed and leave the list as it was.
  EXPECT_EQ(Run("IDeleteKVR"), 0);
  EXPECT_EQ(Run("IClone"), 0);
  EXPECT_EQ(Names(), Strings{"A"});
}

// Records the name given to each CloseFirstEditorOf call and the list size seen by each
// CloseEditorsNotIn sweep.
struct FakeEditors : IEditorHost {
  void CloseFirstEditorOf(const TKVR& kvr) override { closedFirst.push_back(kvr.Name); }
  void CloseEditorsNotIn(const TKVRList& list) override { sweeps.push_back(list.Count()); }
  Strings closedFirst;
  std::vector<int> sweeps;
};

TEST_F(ListCommands, DeleteRemovesMarkedKVRsAndClosesTheirEditors) {
  FakeEditors editors;
  engine.AttachEditors(&editors);
  MakeList({"A", "B", "C"}, {0, 2});
  // Deleting the marked A and C leaves B. The single sweep sees a count of 1, which shows it ran
  // on the shortened list.
  EXPECT_EQ(Run("IDeleteKVR"), 0);
  EXPECT_EQ(Names(), Strings{"B"});
  EXPECT_EQ(List().MarkedCount(), 0);
  EXPECT_EQ(editors.sweeps, std::vector<int>{1});  // after the removal

  // Deleting by index goes through CloseFirstEditorOf for that KVR rather than through a sweep.
  EXPECT_EQ(Run("IDeleteCurrentKVR", {"0"}), 0);
  EXPECT_EQ(editors.closedFirst, Strings{"B"});
  EXPECT_EQ(List().Count(), 0);
}

TEST_F(ListCommands, MoveCommandsReorder) {
  struct Case {
    std::string name;
    TCommandArgs args;
    Strings expected;
  };
  // IMove takes a from index and a to index. Moving 0 to 2 lifts A out and puts it last, while
  // moving 2 to 0 puts C first. Moving index 0 to the first place changes nothing and still
  // returns 0.
  const std::vector<Case> cases = {
      {"IMove", {"0", "2"}, {"B", "C", "A"}},
      {"IMove", {"2", "0"}, {"C", "A", "B"}},
      {"IMoveToLast", {"0"}, {"B", "C", "A"}},
      {"IMoveToFirst", {"2"}, {"C", "A", "B"}},
      {"IMoveToFirst", {"0"}, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    // Clear first so that each case starts again from A, B, C.
    List().Clear();
    MakeList({"A", "B", "C"});
    EXPECT_EQ(Run(c.name, c.args), 0) << CommandLineText(c.name, c.args);
    EXPECT_EQ(Names(), c.expected) << CommandLineText(c.name, c.args);
  }
  // The list still holds three KVRs from the last case, so index 3 is out of range, and a negative
  // index is refused as well.
  EXPECT_EQ(Run("IMove", {"0", "3"}), -1);
  EXPECT_EQ(Run("IMoveToLast", {"-1"}), -1);
}

TEST_F(ListCommands, MarkCommands) {
  MakeList({"A", "B", "C"}, {0});
  EXPECT_EQ(Run("ISelectKVR", {"1"}), 0);
  // Selecting a KVR that is already marked changes nothing, so the count stays 2.
  EXPECT_EQ(Run("ISelectKVR", {"1"}), 0);
  EXPECT_EQ(List().MarkedCount(), 2);
  // Marks on 0 and 1 become a single mark on 2.
  EXPECT_EQ(Run("IInvertSelection"), 0);
  EXPECT_EQ(List().MarkedCount(), 1);
  EXPECT_TRUE(List().IsMarked(2));
  EXPECT_EQ(Run("ISelectAllKVR"), 0);
  EXPECT_EQ(List().MarkedCount(), 3);
  // An index written with a leading plus sign is accepted as 2.
  EXPECT_EQ(Run("IDeselectKVR", {"+2"}), 0);
  EXPECT_FALSE(List().IsMarked(2));
  EXPECT_EQ(Run("IDeselectAllKVR"), 0);
  EXPECT_EQ(List().MarkedCount(), 0);
}

TEST_F(ListCommands, HeaderCommandsSetTheirField) {
  MakeList({"A", "B"});
  // Pairs each header command with the member pointer of the string field it sets, so one loop can
  // check all eight commands.
  const std::vector<std::pair<std::string, std::string TKVR::*>> cases = {
      {"INameKVR", &TKVR::Name},       {"ICommentKVR", &TKVR::Comment},
      {"INameXKVR", &TKVR::XName},     {"IDimXKVR", &TKVR::XDim},
      {"ICommentXKVR", &TKVR::XComment}, {"INameYKVR", &TKVR::YName},
      {"IDimYKVR", &TKVR::YDim},       {"ICommentYKVR", &TKVR::YComment},
  };
  for (const auto& [name, field] : cases) {
    // The arguments go straight to the command without line parsing, so Cyrillic text containing a
    // comma stays one value.
    EXPECT_EQ(Run(name, {"1", "Глубина, м"}), 0) << name;
    EXPECT_EQ(List().Get(1).*field, "Глубина, м") << name;
    // An empty value is allowed and clears the field.
    EXPECT_EQ(Run(name, {"0", ""}), 0) << name;
    EXPECT_EQ(List().Get(0).*field, "") << name;
    // Index 2 is past the end of a two-KVR list.
    EXPECT_EQ(Run(name, {"2", "x"}), -1) << name;
  }
}

TEST_F(ListCommands, SaveAndLoadFileRoundTrip) {
  MakeList({"A"});
  List().Get(0).AddXY(1.5, -2);
  List().Get(0).Comment = "c";
  const std::string file = app.File("out/a.kvr");
  std::filesystem::create_directories(app.File("out"));
  // Saves KVR 0, then loads the same file back. The loaded copy goes to the top, which is why the
  // count is 2 and index 0 is checked.
  EXPECT_EQ(Run("ISaveToFile", {"0", file}), 0);
  EXPECT_EQ(Run("ILoadFromFile", {file}), 0);
  ASSERT_EQ(List().Count(), 2);
  EXPECT_EQ(List().Get(0).Name, "A");
  EXPECT_EQ(List().Get(0).Comment, "c");
  EXPECT_EQ(List().Get(0).Point(0), (TKVRPoint{1.5, -2}));
}

TEST_F(ListCommands, LoadOfAFileWithAnInfiniteCoordinateIsRefused) {
  MakeList({"Bad"});
  List().Get(0).AddXY(std::numeric_limits<double>::infinity(), 1);
  const std::string file = app.File("bad.kvr");
  // Saving accepts the infinite coordinate; only loading refuses it.
  ASSERT_EQ(Run("ISaveToFile", {"0", file}), 0);
  List().Clear();

  // The refusal still returns 0: nothing is added, and the refusal message is shown once.
  EXPECT_EQ(Run("ILoadFromFile", {file}), 0);
  EXPECT_EQ(List().Count(), 0);
  EXPECT_EQ(host.Messages(), Strings{"Файл " + file + " содержит не корректные данные! Файл не загружен!"});
}

// The file error comes after the empty KVR was added: it stays at the top.
TEST_F(ListCommands, LoadOfAMissingOrBrokenFileFailsAndLeavesTheNewKVR) {
  app.Write("broken.kvr", "\x06\x03");
  MakeList({"A"});
  // Both the missing file and the broken file return -1 with the dispatcher's error message. Each
  // one leaves one empty-named KVR at the top.
  for (const std::string& file : {app.File("none.kvr"), app.File("broken.kvr")}) {
    // Cleared on each pass so that every file's message is checked on its own.
    host.shown.clear();
    EXPECT_EQ(Run("ILoadFromFile", {file}), -1) << file;
    EXPECT_EQ(host.Messages(), Strings{"Ошибка выполнения функции: ILoadFromFile(" + file + ")"});
  }
  // Two empty names, one from each failed load, sit above A.
  EXPECT_EQ(Names(), (Strings{"", "", "A"}));
  EXPECT_EQ(List().Get(0).Count(), 0);
}

TEST_F(ListCommands, SaveToAnUncreatableFileFails) {
  MakeList({"A"});
  // The first save fails because the folder does not exist. The second fails because index 1 is
  // outside a one-KVR list.
  EXPECT_EQ(Run("ISaveToFile", {"0", app.File("no/such/folder/a.kvr")}), -1);
  EXPECT_EQ(Run("ISaveToFile", {"1", app.File("a.kvr")}), -1);
}

}  // namespace
}  // namespace tarvo::testing
