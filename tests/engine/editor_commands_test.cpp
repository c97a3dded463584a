/*
 * Tests the commands that reach editor windows through IEditorHost. FakeEditors records which KVRs
 * have an open editor and which were refreshed, opened modally or closed because they left the
 * list. The fixture attaches it, builds the list a, b, c and detaches it on teardown. The tests
 * cover index checks in IRefreshKVRForm, IRefreshAllKVRForm, modal IEditKVR, and the sweep that
 * closes editors of KVRs removed by any command, failing ones included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/editor_host.h"
#include "engine/engine_fixture.h"

namespace tarvo::testing {
namespace {

// Editor windows as a record: which KVRs have one, what was refreshed and opened.
class FakeEditors : public IEditorHost {
 public:
  void CloseFirstEditorOf(const TKVR& kvr) override { Close(&kvr); }
  void CloseEditorsNotIn(const TKVRList& list) override {
    // i advances only when an entry is kept, because erase shifts the next entry into position i.
    for (size_t i = 0; i < open.size();) {
      // An IndexOf below 0 means the KVR is no longer in the list.
      if (list.IndexOf(open[i]) < 0) {
        closedDetached.push_back(open[i]);
        open.erase(open.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
  int EditorCount() const override { return static_cast<int>(open.size()); }
  void RefreshEditorsOf(const TKVR& kvr) override { refreshed.push_back(&kvr); }
  void EditModal(TKVR& kvr) override { modal.push_back(&kvr); }
  // std::erase removes every entry equal to kvr.
  void Close(const TKVR* kvr) { std::erase(open, kvr); }

  std::vector<const TKVR*> open, refreshed, modal, closedDetached;
};

class EditorCommands : public EngineTest {
 protected:
  EditorCommands() {
    engine.AttachEditors(&editors);
    MakeList({"a", "b", "c"});
  }
  // editors is destroyed before the base's engine, so it is detached first.
  ~EditorCommands() override { engine.AttachEditors(nullptr); }
  const TKVR* At(int i) { return &List().Get(i); }
  FakeEditors editors;
};

TEST_F(EditorCommands, RefreshKVRFormResults) {
  // Without an open editor only the number is checked.
  EXPECT_EQ(Run("IRefreshKVRForm", {"7"}), 0);
  EXPECT_EQ(Run("IRefreshKVRForm", {"x"}), -1);
  editors.open = {At(1)};
  struct Case { const char* index; int32_t result; };
  // With three KVRs, "3", "-1" and "" fail, while "1" and "0" refresh in that order.
  const Case cases[] = {{"x", -1}, {"", -1}, {"3", -1}, {"-1", -1}, {"1", 0}, {"0", 0}};
  for (const Case& c : cases) EXPECT_EQ(Run("IRefreshKVRForm", {c.index}), c.result) << c.index;
  EXPECT_EQ(editors.refreshed, (std::vector<const TKVR*>{At(1), At(0)}));
  EXPECT_TRUE(host.Messages().empty());  // -1 is returned, nothing is shown
}

TEST_F(EditorCommands, RefreshAllVisitsEveryIndex) {
  // With no editor open, nothing is refreshed.
  EXPECT_EQ(Run("IRefreshAllKVRForm", {""}), 0);
  EXPECT_TRUE(editors.refreshed.empty());
  editors.open = {At(2)};
  // With one editor open, every index from 0 to 2 is refreshed, not just the one with the editor.
  EXPECT_EQ(Run("IRefreshAllKVRForm", {""}), 0);
  EXPECT_EQ(editors.refreshed, (std::vector<const TKVR*>{At(0), At(1), At(2)}));
}

TEST_F(EditorCommands, EditKVROpensModallyOrFails) {
  EXPECT_EQ(Run("IEditKVR", {"2"}), 0);
  EXPECT_EQ(editors.modal, (std::vector<const TKVR*>{At(2)}));
  EXPECT_EQ(Run("IEditKVR", {"3"}), -1);
  EXPECT_EQ(Run("IEditKVR", {"b"}), -1);
  EXPECT_EQ(editors.modal.size(), 1u);
}

// Whatever command removes a KVR, its editor is closed before the dispatcher returns.
TEST_F(EditorCommands, EditorsOfRemovedKVRsAreClosedAfterAnyCommand) {
  const TKVR* b = At(1);
  editors.open = {At(0), b};
  // Marking b, at index 1, makes IDeleteKVR delete it.
  List().SetMarked(1, true);
  EXPECT_EQ(Run("IDeleteKVR", {""}), 0);
  EXPECT_EQ(editors.open, (std::vector<const TKVR*>{At(0)}));
  EXPECT_EQ(editors.closedDetached, (std::vector<const TKVR*>{b}));
  // A failing command that removed a KVR on its way is swept too.
  const TKVR* top = At(0);
  // The handler removes the top KVR and then throws, so the sweep must also run on the failure
  // path.
  engine.Commands().Add({"ITestRemoveThenFail", 0, {}, [this](const TCommandArgs&) -> int32_t {
                            List().Delete(0);
                            throw std::runtime_error("failed");
                          }});
  EXPECT_EQ(Run("ITestRemoveThenFail"), -1);
  EXPECT_TRUE(editors.open.empty());
  EXPECT_EQ(editors.closedDetached.back(), top);
}

}  // namespace
}  // namespace tarvo::testing
