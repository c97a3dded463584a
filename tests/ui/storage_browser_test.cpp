// The storage browser against the private storage server, offscreen, driven through
// its actions.
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <qcustomplot.h>

#include "storage/cmd/storage_module.h"
#include "storage/kvr_storage.h"
#include "storage/storage_fixture.h"
#include "ui/storage_browser.h"
#include "ui/storage_items_model.h"
#include "ui/working_list_model.h"
#include "ui/ui_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using ui::TStorageForm;
using Answer = IHostServices::Answer;

// This is the text shown when a storage operation fails; the error test counts how often it
// appears.
const std::string kDamaged =
    "Структура хранилища повреждена !\n\rПопробуйте восстановить хранилище из резервной копии.";

// This constructor runs after UiTest's and overwrites the settings file, so the unreachable port
// is replaced by the test server from the environment and a database of its own.
class StorageBrowserTest : public UiTest {
 protected:
  StorageBrowserTest() {
    const TestServer s = TestServer::FromEnv();
    app.Write("TarvoKVR.ini", "[StorageDB]\r\nHost=" + s.Host + "\r\nPort=" + std::to_string(s.Port) +
                                  "\r\nLogin=" + s.User + "\r\nPassword=" + s.Password +
                                  "\r\nName=" + db_ + "\r\n");
  }
  // The form goes first because it holds the storage module. The storage reconnects because a test
  // may have broken the link, and the database is dropped with any error ignored before UiTest's
  // destructor answers the exit question.
  ~StorageBrowserTest() override {
    form_.reset();
    if (program) {
      ConnectTestStorage(Storage(), db_);
      try {
        Storage().Execute({"DROP DATABASE IF EXISTS " + db_});
      } catch (...) {
      }
    }
  }
  void SetUp() override {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Engine().StorageConnected()) << "the storage test server cannot be reached";
  }

  // This is a reference dynamic_cast, so a storage link of another type throws std::bad_cast
  // rather than yielding null.
  TStorageModule& Module() { return dynamic_cast<TStorageModule&>(*Engine().StorageLink()); }
  TKVRStorage& Storage() { return Module().Storage(); }

  // Stores KVRs named names (each with points points and one attribute) into group, as
  // another session would; the working list is left as it was.
  void Store(const std::string& group, const std::vector<std::string>& names, int points = 3) {
    TKVRList& list = List();
    const int before = list.Count();
    // Each new KVR goes to the top of the list, so names are added from last to first; for {k1,
    // k2} the list becomes k1, k2, then the older entries.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {  // stored in the order given
      list.AddNew(*name, "");
      TKVR& kvr = list.Get(0);
      for (int i = 0; i < points; ++i) kvr.AddXY(i, i * 2.0);
      kvr.Attrs.Add("Скважина", atString, "", TVariant::String("12-бис"));
    }
    const int added = list.Count() - before;
    // Only the added rows are marked (indices 0 to added-1), so SaveMarked stores them and nothing
    // that was there before.
    for (int i = 0; i < list.Count(); ++i) list.SetMarked(i, i < added);
    Storage().SaveMarked(group);
    // Removing index 0 added times takes the new KVRs off the top and leaves the list as it was.
    for (int i = 0; i < added; ++i) list.Delete(0);
  }

  // Any earlier form is replaced and destroyed; the main window is the parent of the new one.
  TStorageForm& Open(TStorageForm::Mode mode = TStorageForm::Mode::Browse) {
    form_ = std::make_unique<TStorageForm>(Module(), host, mode, &Window());
    form_->show();
    return *form_;
  }
  TStorageForm& Form() { return *form_; }
  void Act(const char* action) { Form().Action(action)->trigger(); }
  bool On(const char* action) { return Form().Action(action)->isEnabled(); }
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (int i = 0; i < Form().Model()->Count(); ++i) out.push_back(Form().Model()->Item(i).Caption);
    return out;
  }
  // The path is typed and confirmed with Return, as a user would, so the edit's own handling
  // decides which group is shown.
  void EnterGroup(const std::string& path) {
    Form().GroupEdit()->setText(QString::fromStdString(path));
    QTest::keyClick(Form().GroupEdit(), Qt::Key_Return);
  }
  std::string GroupText() { return Form().GroupEdit()->text().toStdString(); }

  // Each fixture gets one database, named with the "_ui" suffix and dropped again in the
  // destructor.
  std::string db_ = TestDatabaseName("_ui");
  std::unique_ptr<TStorageForm> form_;
};

TEST_F(StorageBrowserTest, WalksTheGroupTree) {
  Store("\\A\\", {"k1", "k2"});
  Storage().MakeGroup("\\A\\B\\C\\");  // stored after the KVRs, listed before them
  Open();
  EXPECT_EQ(GroupText(), "\\");
  EXPECT_EQ(Captions(), std::vector<std::string>{"A"});
  EXPECT_FALSE(On("UpGroupAction")) << "at the root";

  EnterGroup("\\A\\X\\");  // no such group: the list stays, the edit shows the group still shown
  EXPECT_EQ(GroupText(), "\\");
  EXPECT_EQ(Captions(), std::vector<std::string>{"A"});
  EnterGroup("\\A\\B");  // the group part of the path
  EXPECT_EQ(GroupText(), "\\A\\");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"B", "k1", "k2"}));
  EXPECT_TRUE(On("UpGroupAction"));

  // A selected KVR is not a group, so opening the first selected group leaves the path alone.
  Form().SelectCaptions({"k1"});
  Form().OpenFirstSelectedGroup();  // a KVR: nothing
  EXPECT_EQ(GroupText(), "\\A\\");
  Form().SelectCaptions({"B", "k2"});
  QAbstractItemView* view = Form().CurrentView();
  Pump(20);  // the views lay their items out
  // Groups come first, so row 0 is B; clicking and then double-clicking its centre opens it.
  const QPoint groupRow = view->visualRect(Form().Model()->index(0, 0)).center();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, groupRow);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, groupRow);
  EXPECT_EQ(GroupText(), "\\A\\B\\");
  EXPECT_EQ(Captions(), std::vector<std::string>{"C"});
  Act("UpGroupAction");
  EXPECT_EQ(GroupText(), "\\A\\");
  Act("UpGroupAction");
  EXPECT_EQ(GroupText(), "\\");
  EXPECT_FALSE(On("UpGroupAction"));
}

// The four styles are two views over one model and one selection.
TEST_F(StorageBrowserTest, ViewStylesShareTheModelAndTheSelection) {
  Store("\\", {"k1", "k2"});
  Open();
  EXPECT_EQ(Form().Style(), TStorageForm::ViewStyle::Report);
  Form().SelectCaptions({"k2"});
  // Each entry holds the action, the style it sets, and whether the view it shows is the tree view
  // of the report style.
  const struct {
    const char* action;
    TStorageForm::ViewStyle style;
    bool table;
  } styles[] = {{"ViewIconsAction", TStorageForm::ViewStyle::Icons, false},
                {"ViewSmallIconsAction", TStorageForm::ViewStyle::SmallIcons, false},
                {"ViewListAction", TStorageForm::ViewStyle::List, false},
                {"ViewReportAction", TStorageForm::ViewStyle::Report, true}};
  for (const auto& s : styles) {
    Act(s.action);
    EXPECT_EQ(Form().Style(), s.style) << s.action;
    EXPECT_TRUE(Form().Action(s.action)->isChecked()) << s.action;
    EXPECT_EQ(Form().CurrentView()->inherits("QTreeView"), s.table) << s.action;
    EXPECT_EQ(Form().CurrentView()->model(), Form().Model()) << s.action;
    EXPECT_EQ(Form().CurrentView()->selectionModel(), Form().Selection()) << s.action;
    // k2 is in row 1 and stays selected after every switch, because all the views share one
    // selection model.
    EXPECT_TRUE(Form().Selection()->isSelected(Form().Model()->index(1, 0))) << s.action;
    EXPECT_TRUE(On("LoadSelectedKVRAction")) << s.action;
  }
  Act("SelectAllAction");
  EXPECT_TRUE(On("DeleteGroupAction"));
}

TEST_F(StorageBrowserTest, MakesGroupsAndDeletesWithOneQuestion) {
  Store("\\G\\", {"a", "b", "c"});
  Open();
  EnterGroup("\\G\\");
  // The one scripted input names the first new group. The second call finds no input left, so the
  // host returns false as if the dialog was cancelled.
  host.inputs = {"Новая группа"};
  Act("MakeGroupAction");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Новая группа", "a", "b", "c"}));
  Act("MakeGroupAction");  // cancelled: nothing
  EXPECT_EQ(Captions().size(), 4u);

  Form().SelectCaptions({"Новая группа", "a", "c"});
  // The first delete is answered No; the second, answered Yes, must ask a single question for all
  // three selected items.
  host.answers = {Answer::No};
  Act("DeleteGroupAction");
  EXPECT_EQ(Captions().size(), 4u) << "No deletes nothing";
  host.questions.clear();
  host.answers = {Answer::Yes};
  Act("DeleteGroupAction");
  EXPECT_EQ(host.questions, std::vector<std::string>{"Удалить выделенные элементы ?"}) << "one question";
  EXPECT_EQ(Captions(), std::vector<std::string>{"b"});
  EXPECT_EQ(GroupText(), "\\G\\");
  EXPECT_FALSE(On("DeleteGroupAction")) << "nothing selected after the refresh";
}

TEST_F(StorageBrowserTest, LoadsTheSelectedKVRsInNameOrder) {
  Store("\\G\\", {"b", "A", "c"});
  Storage().MakeGroup("\\G\\sub\\");
  Open();
  EnterGroup("\\G\\");
  Form().SelectCaptions({"sub"});
  EXPECT_FALSE(On("LoadSelectedKVRAction")) << "a group alone";
  Form().SelectCaptions({"sub", "b", "A", "c"});
  Act("LoadSelectedKVRAction");
  // Groups in the selection are skipped. Names reads top first, so loading A, b, c in name order
  // onto the top of the list gives c, b, A, each with the three points Store gives it.
  EXPECT_EQ(Names(), (std::vector<std::string>{"c", "b", "A"}));
  EXPECT_EQ(List().Get(0).Count(), 3);
  EXPECT_FALSE(Form().Selection()->hasSelection());
  EXPECT_EQ(Form().StatusText(), "");
  EXPECT_EQ(Window().Model()->rowCount(), 3) << "the grid follows";
}

TEST_F(StorageBrowserTest, SaveModeClosesAlsoAfterNo) {
  Store("\\", {"k"}, 5);
  // The working k is new and gets one point below, so an overwrite shows as the stored count going
  // from five to one.
  Fill({"k"});
  List().SetMarked(0, true);
  List().Get(0).AddXY(1, 1);  // one point, the stored one has five
  Open(TStorageForm::Mode::Save);
  EXPECT_TRUE(On("SaveMarkedKVRAction"));
  host.answers = {Answer::No};
  // Answering No to the overwrite question still closes the save form as accepted, and the stored
  // KVR keeps its five points.
  Act("SaveMarkedKVRAction");
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0], "Перезаписать существующие KVR ?\n\nk\n");
  EXPECT_FALSE(Form().isVisible());
  EXPECT_EQ(Form().result(), QDialog::Accepted);
  TKVRValues points;
  Storage().LoadPoints(Storage().FindItem(kStorageRoot, "k"), points);
  EXPECT_EQ(points.size(), 5u) << "nothing saved";

  Open(TStorageForm::Mode::Save);
  host.answers = {Answer::Yes};
  Act("SaveMarkedKVRAction");
  EXPECT_FALSE(Form().isVisible());
  points.clear();
  Storage().LoadPoints(Storage().FindItem(kStorageRoot, "k"), points);
  EXPECT_EQ(points.size(), 1u);
}

TEST_F(StorageBrowserTest, PreviewsAKVRButNotAGroup) {
  Store("\\", {"k"}, 143999);
  Storage().MakeGroup("\\G\\");
  Open();
  EXPECT_TRUE(Form().PreviewPanel()->isHidden());
  // A selected group cannot be previewed: the panel appears with that title and the chart stays
  // hidden.
  Form().SelectCaptions({"G"});
  Act("PreviewAction");
  EXPECT_TRUE(Form().Action("PreviewAction")->isChecked());
  EXPECT_TRUE(Form().PreviewPanel()->isVisible());
  EXPECT_EQ(Form().PreviewPanel()->title(), "Просмотр невозможен");
  EXPECT_FALSE(Form().PreviewChart()->isVisible());

  // Selecting the KVR clears the title, draws every one of its points and lists its one attribute
  // with its value; all of it is read from the storage without entering the working list.
  Form().SelectCaptions({"k"});
  EXPECT_EQ(Form().PreviewPanel()->title(), "");
  EXPECT_TRUE(Form().PreviewChart()->isVisible());
  EXPECT_EQ(Form().PreviewChart()->graph(0)->data()->size(), 143999);
  ASSERT_EQ(Form().PreviewList()->topLevelItemCount(), 1);
  EXPECT_EQ(Form().PreviewList()->topLevelItem(0)->text(0), "Скважина");
  EXPECT_EQ(Form().PreviewList()->topLevelItem(0)->text(1), "12-бис");
  EXPECT_EQ(List().Count(), 0) << "the working list is not touched";

  // Turning preview off hides the panel and empties both the chart and the attribute list.
  Act("PreviewAction");
  EXPECT_TRUE(Form().PreviewPanel()->isHidden());
  EXPECT_EQ(Form().PreviewChart()->graph(0)->data()->size(), 0);
  EXPECT_EQ(Form().PreviewList()->topLevelItemCount(), 0);
}

TEST_F(StorageBrowserTest, BackupThenRestore) {
  // The temporary folder is named after the test database and cleared first, so an earlier run
  // cannot leave a backup behind.
  const fs::path dir = fs::temp_directory_path() / ("tarvo_browser_" + db_);
  fs::remove_all(dir);
  Store("\\Runs\\", {"k"});
  Open();
  std::vector<int> progress;
  // Every progress value is recorded, so the test can see that the bar moved and ended at 100.
  QObject::connect(Form().findChild<QProgressBar*>("StorageProgressBar"), &QProgressBar::valueChanged,
                   [&](int value) { progress.push_back(value); });
  host.folder = dir.string();
  Act("BackupAction");
  EXPECT_EQ(host.messages.back(), "Копирование завершено !");
  EXPECT_TRUE(fs::exists(dir / "backup_log.txt"));
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(Form().StatusText(), "");

  // Deleting the root group empties the storage; entering the root again refreshes the view to
  // show that.
  Storage().DeleteGroup("\\");
  EnterGroup("\\");
  EXPECT_TRUE(Captions().empty());
  EnterGroup("\\");
  progress.clear();
  // Restore asks first; Yes lets it run from the folder that the scripted folder dialog returns.
  host.answers = {Answer::Yes};
  Act("RestoreAction");
  EXPECT_EQ(host.messages.back(), "Восстановление завершено !");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Runs"});
  EXPECT_EQ(GroupText(), "\\");
  EXPECT_EQ(progress.back(), 100);
  EXPECT_NE(Storage().ResolvePath("\\Runs\\"), kStorageNotFound);

  // This folder holds no backup, so the restore is refused with a message and the storage keeps
  // its restored contents.
  host.folder = (dir / "missing").string();
  host.answers = {Answer::Yes};
  Act("RestoreAction");
  EXPECT_EQ(host.messages.back(), "Поврежденная резервная копия. Восстановление невозможно !");
  EXPECT_EQ(Captions(), std::vector<std::string>{"Runs"}) << "the storage is as it was";
  fs::remove_all(dir);
}

// The server goes away, and another program deletes the group shown: each action
// reports and the window stays usable with what it showed.
TEST_F(StorageBrowserTest, StorageErrorsLeaveTheWindowUsable) {
  Store("\\A\\B\\", {"k"});
  Open();
  EnterGroup("\\A\\B\\");
  Act("PreviewAction");
  const TestServer s = TestServer::FromEnv();
  // The reconnect with these arguments fails, which leaves the storage without a working server
  // for the actions that follow.
  ASSERT_FALSE(Storage().Connect(s.Host, s.User, s.Password, db_, 1));

  host.messages.clear();
  EnterGroup("\\A\\");
  Act("UpGroupAction");
  Form().SelectCaptions({"k"});  // the preview cannot read: no message box
  EXPECT_EQ(Form().PreviewPanel()->title(), "Просмотр невозможен");
  EXPECT_FALSE(Form().StatusText().isEmpty());
  host.answers = {Answer::Yes};
  Act("DeleteGroupAction");  // the command's error comes from the dispatcher
  EXPECT_EQ(std::count(host.messages.begin(), host.messages.end(), kDamaged), 3) << host.messages.size();
  EXPECT_EQ(GroupText(), "\\A\\B\\");
  EXPECT_EQ(Captions(), std::vector<std::string>{"k"});

  // Reconnecting brings the server back; clearing the selection and selecting k again makes the
  // preview read once more.
  ASSERT_TRUE(ConnectTestStorage(Storage(), db_));
  Form().SelectCaptions({});
  Form().SelectCaptions({"k"});  // the server is back: the preview reads again
  EXPECT_EQ(Form().PreviewPanel()->title(), "");
  EXPECT_EQ(Form().PreviewChart()->graph(0)->data()->size(), 3);
  EXPECT_EQ(Form().StatusText(), "");
  Storage().DeleteGroup("\\A\\");  // by another program
  Form().SelectCaptions({"k"});
  host.answers = {Answer::Yes};
  Act("DeleteGroupAction");
  EXPECT_EQ(GroupText(), "\\") << "the nearest group that exists";
  EXPECT_TRUE(Captions().empty());
}

// The main window's actions open the browser modally in the two modes.
TEST_F(StorageBrowserTest, OpensFromTheMainWindow) {
  EXPECT_TRUE(Enabled("Storage"));
  EXPECT_TRUE(Enabled("LoadStorage"));
  EXPECT_FALSE(Enabled("SaveStorage")) << "nothing marked";
  Fill({"k"});
  Trigger("SelectAllKVR");
  EXPECT_TRUE(Enabled("SaveStorage"));
  bool saveEnabled = false;
  // The save action opens the browser modally. The callback runs inside it, records whether saving
  // is allowed and saves, which closes the dialog.
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<TStorageForm*>(modal);
    ASSERT_NE(form, nullptr);
    saveEnabled = form->Action("SaveMarkedKVRAction")->isEnabled();
    form->Action("SaveMarkedKVRAction")->trigger();
  });
  Trigger("SaveStorage");
  EXPECT_TRUE(saveEnabled);
  EXPECT_NE(Storage().FindItem(kStorageRoot, "k"), kStorageNotFound);

  // The plain storage action opens the browser in browse mode, where saving is disabled; closing
  // the modal ends the wait.
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<TStorageForm*>(modal);
    ASSERT_NE(form, nullptr);
    saveEnabled = form->Action("SaveMarkedKVRAction")->isEnabled();
    modal->close();
  });
  Trigger("Storage");
  EXPECT_FALSE(saveEnabled);
}

}  // namespace
}  // namespace tarvo::testing
