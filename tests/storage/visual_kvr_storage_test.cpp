// The storage browser's binding, against a list view held in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "storage/cmd/visual_kvr_storage.h"
#include "storage/storage_fixture.h"
#include "support/fake_host.h"

namespace tarvo::testing {
namespace {

// Keeps everything the binding shows in memory. Items stay in the order they were added. Selection
// is by caption, so rows sharing a caption are selected together. Status texts are kept in turn,
// along with the last path reported as opened. updates tracks the BeginUpdate/EndUpdate balance
// and is back at 0 when the calls pair up.
class FakeListView : public IStorageListView {
 public:
  void BeginUpdate() override { ++updates; }
  void EndUpdate() override { --updates; }
  void ClearItems() override { items.clear(); }
  void AddItem(TStorageViewItem item) override { items.push_back(std::move(item)); }
  int ItemCount() const override { return static_cast<int>(items.size()); }
  const TStorageViewItem& Item(int index) const override { return items.at(static_cast<size_t>(index)); }
  bool Selected(int index) const override { return selected.count(items.at(index).Caption) > 0; }
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  void GroupOpened(const std::string& path) override { groupText = path; }

  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.Caption);
    return out;
  }

  std::vector<TStorageViewItem> items;
  std::set<std::string> selected;
  std::vector<std::string> statusTexts;
  std::string groupText;
  int updates = 0;
};

// The binding gets the fixture's storage, this view and a fake host. It sends its commands through
// RunCommand, so tests can see which commands ran and with which path.
class VisualKVRStorageTest : public StorageTest {
 protected:
  // Commands go to the storage directly and are recorded as "Name(arg)".
  int32_t RunCommand(const std::string& name, const std::vector<std::string>& args) {
    // args.at(0) throws when a command comes without an argument.
    commands_.push_back(name + "(" + args.at(0) + ")");
    if (name == "IDeleteSTGroup") storage_.DeleteGroup(args[0]);
    if (name == "IDeleteSTKVR") storage_.DeleteKVR(args[0]);
    // A load that finds nothing answers -1; every other command answers 0.
    if (name == "ILoadSTKVR") return storage_.LoadKVR(args[0]) == kStorageNotFound ? -1 : 0;
    if (name == "ISaveSTKVR") storage_.SaveMarked(args[0]);
    return 0;
  }

  FakeListView view_;
  FakeHost host_;
  std::vector<std::string> commands_;
  // Declared after view_, host_ and commands_ so these are built before the binding that refers to
  // them, since members are initialised in declaration order.
  TVisualKVRStorage visual_{storage_, view_, host_,
                            [this](const std::string& n, const std::vector<std::string>& a) {
                              return RunCommand(n, a);
                            }};
};

TEST_F(VisualKVRStorageTest, OpensGroupsAndWalksUp) {
  TKVR& k = AddMarked("k");
  k.Comment = "c";
  k.XName = "Глубина";
  k.YName = "ГК";
  storage_.SaveMarked("\\A\\");
  storage_.MakeGroup("\\A\\B\\C\\");

  // The path lacks a trailing backslash, so the group part A is opened. Its items are the KVR k
  // and the group B.
  visual_.OpenGroup("\\A\\B");  // the group part: A
  EXPECT_EQ(visual_.CurrentPath(), "\\A\\");
  EXPECT_EQ(view_.groupText, "\\A\\");
  EXPECT_EQ(view_.updates, 0);
  ASSERT_EQ(view_.ItemCount(), 2);
  // The test does not rely on which of the two rows comes first.
  int kvrRow = view_.Item(0).Caption == "k" ? 0 : 1;
  const TStorageViewItem& item = view_.Item(kvrRow);
  EXPECT_EQ(item.Caption, "k");
  // A KVR shows image 0 with its comment, x name and y name as sub-items; a group shows image 1.
  EXPECT_EQ(item.ImageIndex, 0);
  EXPECT_EQ(item.SubItems, (std::vector<std::string>{"c", "Глубина", "ГК"}));
  EXPECT_EQ(view_.Item(1 - kvrRow).Caption, "B");
  EXPECT_EQ(view_.Item(1 - kvrRow).ImageIndex, 1);

  visual_.OpenGroup("\\A\\B\\");
  // Opening a missing group changes neither the path nor the items.
  visual_.OpenGroup("\\A\\Missing\\");  // keeps what is shown
  EXPECT_EQ(visual_.CurrentPath(), "\\A\\B\\");
  EXPECT_EQ(view_.Captions(), std::vector<std::string>{"C"});
  visual_.GoUp();
  EXPECT_EQ(visual_.CurrentPath(), "\\A\\");
  visual_.GoUp();
  // GoUp at the root stays at the root.
  visual_.GoUp();
  EXPECT_EQ(visual_.CurrentPath(), "\\");
  EXPECT_EQ(view_.Captions(), std::vector<std::string>{"A"});

  TKVRValues points;
  // k was saved without points, so ReadPoints finds it and leaves points empty.
  EXPECT_NE(visual_.ReadPoints("\\A\\k", points), kStorageNotFound);
  EXPECT_EQ(points.size(), 0u);
  TKVRAttrList attrs;
  EXPECT_EQ(visual_.ReadAttributes("\\A\\none", attrs), kStorageNotFound);
}

TEST_F(VisualKVRStorageTest, DeletesAndLoadsTheSelectedRows) {
  for (const char* name : {"b", "A", "c", "x"}) AddMarked(name, 1);
  storage_.SaveMarked("\\G\\");
  storage_.MakeGroup("\\G\\g1\\inner\\");
  storage_.MakeGroup("\\G\\g2\\");
  list_.Clear();

  visual_.OpenGroup("\\G\\");
  view_.selected = {"b", "A", "c", "g1"};
  // The selection also names the group g1, but only KVRs are loaded, in the order A, b, c. The
  // last one loaded, c, ends up at the top of the list.
  visual_.LoadSelected();
  EXPECT_EQ(commands_, (std::vector<std::string>{"ILoadSTKVR(\\G\\A)", "ILoadSTKVR(\\G\\b)",
                                                 "ILoadSTKVR(\\G\\c)"}));
  EXPECT_EQ(list_.Get(0).Name, "c");

  commands_.clear();
  view_.selected = {"g1", "g2", "A", "b", "c"};
  std::vector<std::string> expected;  // in view order
  for (const auto& item : view_.items) {
    if (!view_.selected.count(item.Caption)) continue;
    expected.push_back(item.ImageIndex == 1 ? "IDeleteSTGroup(\\G\\" + item.Caption + "\\)"
                                            : "IDeleteSTKVR(\\G\\" + item.Caption + ")");
  }
  // Groups are deleted with a path ending in a backslash and KVRs with one that does not. There
  // are five commands for the five selected rows.
  visual_.DeleteSelected();
  EXPECT_EQ(commands_, expected);
  EXPECT_EQ(commands_.size(), 5u);
  EXPECT_EQ(view_.Captions(), std::vector<std::string>{"x"}) << "the group is shown again";
}

TEST_F(VisualKVRStorageTest, AsksBeforeReplacingStoredKVRs) {
  for (int i = 0; i < 11; ++i) AddMarked("k" + std::to_string(i), 1);
  visual_.OpenGroup("\\");
  // None of the marked names is stored yet, so the first save runs without asking; after it, k0 to
  // k10 are all stored.
  visual_.SaveMarkedHere();  // nothing stored yet: no question
  EXPECT_TRUE(host_.shown.empty());
  EXPECT_EQ(commands_, std::vector<std::string>{"ISaveSTKVR(\\)"});
  AddMarked("fresh", 1);  // marked first, not stored: not listed

  // Answers are used in order: No for this save, Yes for the next.
  host_.answers = {IHostServices::Answer::No, IHostServices::Answer::Yes};
  visual_.SaveMarkedHere();
  ASSERT_EQ(host_.shown.size(), 1u);
  std::string expected = "Перезаписать существующие KVR ?\n\n";
  // The list is read top first. fresh is skipped because it is not stored, k10 down to k1 are the
  // ten names listed, and k0 is left out behind the dots.
  for (int i = 10; i >= 1; --i) expected += "k" + std::to_string(i) + "\n";
  expected += "...\n";
  EXPECT_EQ(host_.shown[0].text, expected);
  EXPECT_EQ(host_.shown[0].caption, "Сохранение маркированных KVR");
  // After No, no command is sent.
  EXPECT_EQ(commands_.size(), 1u) << "No saves nothing";
  // This time the question gets Yes and the save command runs.
  visual_.SaveMarkedHere();
  EXPECT_EQ(commands_.size(), 2u);
}

// The question lists at most ten names; "..." follows as soon as ten are collected.
TEST_F(VisualKVRStorageTest, QuestionListsTenNamesThenDots) {
  struct Case {
    int stored;
    std::vector<std::string> listed;
  } cases[] = {
      {2, {"k1", "k0"}},
      {10, {"k9", "k8", "k7", "k6", "k5", "k4", "k3", "k2", "k1", "k0", "..."}},
  };
  // With 2 stored names no dots appear; with exactly 10 they appear even though nothing was left
  // out.
  for (const Case& c : cases) {
    const std::string group = "\\g" + std::to_string(c.stored) + "\\";
    // Each case clears the list and uses its own group, so the names from earlier cases are
    // neither marked nor stored here.
    list_.Clear();
    for (int i = 0; i < c.stored; ++i) AddMarked("k" + std::to_string(i), 1);
    storage_.SaveMarked(group);
    AddMarked("fresh", 1);
    visual_.OpenGroup(group);
    host_.shown.clear();
    host_.answers = {IHostServices::Answer::No};
    visual_.SaveMarkedHere();
    std::string expected = "Перезаписать существующие KVR ?\n\n";
    for (const std::string& name : c.listed) expected += name + "\n";
    ASSERT_EQ(host_.shown.size(), 1u) << c.stored;
    EXPECT_EQ(host_.shown[0].text, expected) << c.stored;
  }
}

TEST_F(VisualKVRStorageTest, BackupReportsAFolderThatCannotBeMade) {
  namespace fs = std::filesystem;
  // Two levels below a folder that does not exist.
  fs::path dir = fs::temp_directory_path() / ("tarvo_visual_" + db_) / "two" / "levels";
  // "/ая" has three characters (five bytes): a root-like folder, refused.
  host_.files = {"/ая", dir.string()};
  // The host hands out the two folders in turn. The first is refused and the second cannot be
  // created, so the three messages end with an error and no completion message.
  visual_.BackupExecute();
  EXPECT_EQ(host_.Messages(),
            (std::vector<std::string>{
                "Укажите директорию (кроме корневой), куда будут скопированы файлы БД",
                "Недопустимая директория !", "Невозможно создать директорию " + dir.string() + " !"}))
      << "no \"Копирование завершено !\" after a failed backup";
  EXPECT_EQ(host_.shown.back().icon, IHostServices::Icon::Error);
  EXPECT_FALSE(fs::exists(dir));
}

TEST_F(VisualKVRStorageTest, BackupRefusesARootFolderAndRestoreAsksFirst) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tarvo_visual_" + db_);
  fs::remove_all(dir);
  AddMarked("k", 2);
  storage_.SaveMarked("\\G\\");

  // "/" is refused; dir, removed beforehand, is then accepted.
  host_.files = {"/", dir.string()};
  visual_.BackupExecute();
  EXPECT_EQ(host_.Messages(),
            (std::vector<std::string>{
                "Укажите директорию (кроме корневой), куда будут скопированы файлы БД",
                "Недопустимая директория !", "Копирование завершено !"}));
  // The status line is set while copying and cleared afterwards.
  EXPECT_EQ(view_.statusTexts,
            (std::vector<std::string>{"Резервное копирование хранилища...", ""}));
  // Three tables (kvr, kvrh and the KVR's points): progress after each, then done.
  const std::string text = "Резервное копирование хранилища...";
  // With three tables, 100*1/3 and 100*2/3 truncate to 33 and 66. The last pair, with -1, ends the
  // progress.
  EXPECT_EQ(host_.progress, (std::vector<std::pair<std::string, int>>{
                                {text, 0}, {text, 33}, {text, 66}, {text, 100}, {"", -1}}));
  EXPECT_TRUE(fs::exists(dir / "backup_log.txt"));

  // With the storage emptied, the three restores take dir (answered No), dir (answered Yes) and a
  // folder that does not exist (answered Yes).
  storage_.DeleteGroup("\\");
  host_.shown.clear();
  host_.files = {dir.string(), dir.string(), (dir / "none").string()};
  host_.answers = {IHostServices::Answer::No, IHostServices::Answer::Yes, IHostServices::Answer::Yes};
  visual_.RestoreExecute();  // No: nothing
  EXPECT_EQ(storage_.FindItem(-1, "G"), kStorageNotFound);
  host_.progress.clear();
  visual_.RestoreExecute();
  EXPECT_NE(storage_.FindItem(-1, "G"), kStorageNotFound);
  // The restore reports the same five steps: entry 3 is 100 and the last entry ends the progress.
  ASSERT_EQ(host_.progress.size(), 5u);
  EXPECT_EQ(host_.progress[3], (std::pair<std::string, int>{"Восстановление резервной копии хранилища...", 100}));
  EXPECT_EQ(host_.progress.back().second, -1);
  // After a restore, the view shows the restored group.
  EXPECT_EQ(view_.Captions(), std::vector<std::string>{"G"});
  // The third restore names a folder with no backup in it, and this is reported as a damaged
  // backup.
  visual_.RestoreExecute();
  EXPECT_EQ(host_.Messages(), (std::vector<std::string>{
                                  "Восстановление завершено !",
                                  "Поврежденная резервная копия. Восстановление невозможно !"}));
  fs::remove_all(dir);
}

// A backup that cannot write its files says why; the status line and the progress
// are cleared and the binding stays usable.
TEST_F(VisualKVRStorageTest, BackupErrorIsShownAndCleared) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tarvo_visual_err_" + db_);
  fs::remove_all(dir);
  // A directory standing where the kvr.sql.part file should go makes writing that file fail.
  fs::create_directories(dir / "kvr.sql.part");  // the table file cannot be written
  host_.files = {dir.string()};
  visual_.BackupExecute();
  ASSERT_EQ(host_.shown.size(), 3u);  // the hint, the folder dialog, the error
  EXPECT_EQ(host_.shown[2].caption, "Копирование");
  EXPECT_EQ(host_.shown[2].icon, IHostServices::Icon::Error);
  // The error text names the file that could not be written.
  EXPECT_NE(host_.shown[2].text.find("kvr.sql.part"), std::string::npos) << host_.shown[2].text;
  // Status text and progress are reset even after the failure, and no log is written.
  EXPECT_EQ(view_.statusTexts.back(), "");
  EXPECT_EQ(host_.progress.back().second, -1);
  EXPECT_FALSE(fs::exists(dir / "backup_log.txt"));
  // Refresh after the failure must run without raising.
  visual_.Refresh();
  fs::remove_all(dir);
}

// Another program deleted the group shown (and its parent): a refresh shows the
// nearest group of the path that still exists instead of rows that are gone.
TEST_F(VisualKVRStorageTest, RefreshClimbsOutOfAVanishedGroup) {
  // C is shown, then B and C with it are deleted outside the binding. Refresh climbs to A, the
  // nearest group that still exists, and shows k.
  storage_.MakeGroup("\\A\\B\\C\\");
  AddMarked("k", 1);
  storage_.SaveMarked("\\A\\");
  visual_.OpenGroup("\\A\\B\\C\\");
  storage_.DeleteGroup("\\A\\B\\");
  visual_.Refresh();
  EXPECT_EQ(visual_.CurrentPath(), "\\A\\");
  EXPECT_EQ(view_.groupText, "\\A\\");
  EXPECT_EQ(view_.Captions(), std::vector<std::string>{"k"});
  // With everything gone, the root is shown, empty.
  storage_.DeleteGroup("\\");
  visual_.Refresh();
  EXPECT_EQ(visual_.CurrentPath(), "\\");
  EXPECT_TRUE(view_.items.empty());
}

// The server is away: opening a group raises, and the view and the current group
// stay as they were.
TEST_F(VisualKVRStorageTest, AFailedOpenKeepsTheView) {
  storage_.MakeGroup("\\A\\B\\");
  visual_.OpenGroup("\\A\\");
  const TestServer server = TestServer::FromEnv();
  // Connecting on port 1 fails and leaves storage_ without a connection, so every storage call
  // raises.
  ASSERT_FALSE(storage_.Connect(server.Host, server.User, server.Password, db_, 1));
  // Opening the root and opening an existing group both fail. The path, the reported path and the
  // items keep showing A with B.
  for (const char* path : {"\\", "\\A\\B\\"}) {
    EXPECT_THROW(visual_.OpenGroup(path), StorageError) << path;
    EXPECT_EQ(visual_.CurrentPath(), "\\A\\") << path;
    EXPECT_EQ(view_.groupText, "\\A\\") << path;
    EXPECT_EQ(view_.Captions(), std::vector<std::string>{"B"}) << path;
  }
  // Connects again to the test database so the test ends with a working storage.
  ASSERT_TRUE(ConnectTestStorage(storage_, db_));
}

}  // namespace
}  // namespace tarvo::testing
