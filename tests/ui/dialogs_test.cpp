// The value, constant, settings and about dialogs.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include "core/ini_file.h"
#include "engine/engine_state.h"
#include "engine/message_table.h"
#include "storage/cmd/storage_module.h"
#include "storage/storage_fixture.h"
#include "ui/insert_form.h"
#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

// Closes the warning box the dialog shows over itself and records its text.
void DismissWarning(QString* text) {
  // Only a QMessageBox is read and accepted; any other modal widget is left as it is.
  WhenModal([text](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      *text = box->text();
      box->accept();
    }
  });
}

TEST_F(UiTest, ValueDialogReadsDateTimeTextsByPosition) {
  TestApp();
  // A full date, time and milliseconds text is accepted. A 31 February is refused, and so is a
  // text that stops after the minutes.
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"31.12.2020 23:59:58 :500", true},
               {"31.02.2020 00:00:00 :000", false},
               {"31.12.2020 23:59", false}};
  for (const Case& c : cases) {
    TValueState values;
    // Each case gets its own state and form, so one case's result cannot leak into the next.
    ui::TInsertForm form(values, 0, false, nullptr);
    form.DateTimeBox()->setChecked(true);
    form.EditValue()->setText(c.text);
    QString warning;
    // The warning box is modal, so its handler has to be armed before accept() opens it.
    if (!c.accepted) DismissWarning(&warning);
    form.accept();
    EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(values.InsertFormat, "DateTime");
      EXPECT_EQ(values.InsertKind, "Const");
    } else {
      EXPECT_EQ(warning, "Неверный формат введенного значения !") << c.text;
      EXPECT_EQ(form.EditValue()->text(), "30.12.1899 00:00:00 :000");  // the value shown again
    }
  }
}

TEST_F(UiTest, ValueActionInsertsWhatTheDialogConfirmed) {
  ASSERT_TRUE(Start());
  // Recording is switched on so that the confirmed value leaves a macro line to check.
  Engine().State().Recording.On = true;
  WhenModal([](QWidget* dialog) {
    auto* form = static_cast<ui::TInsertForm*>(dialog);
    EXPECT_TRUE(dialog->findChild<QWidget*>("IfMacroGroupBox")->isVisible());
    form->EditValue()->setText("2.5");
    // With the ask box ticked, the recorded line carries the request text as its fourth argument.
    form->AskBox()->setChecked(true);
    form->VarMessage()->setText("Введите шаг");
    dialog->findChild<QPushButton*>("okButton")->click();
  });
  Trigger("InsertValueAct");
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(List().Get(0).Name, "Var=2.5");
  EXPECT_EQ(Engine().State().Recording.Lines.back(), "IInsertValue(Var,2.5,Float,Введите шаг)");
  Engine().State().Recording.On = false;
}

TEST_F(UiTest, MacroValueIsAskedInTheValueDialogWithItsRequest) {
  ASSERT_TRUE(Start());
  // The line's second argument must appear as the preset value and its fourth as the dialog's
  // request.
  app.WriteMacro("ask.mrs", {"IInsertValue(Var,2.5,Float,Введите шаг)"});
  WhenModal([](QWidget* dialog) {
    EXPECT_EQ(dialog->findChild<QLabel*>("MessagePanel")->text(), "Введите шаг");
    // A request from a macro offers no way out but Ok.
    EXPECT_FALSE(dialog->findChild<QPushButton*>("CancelButton")->isEnabled());
    EXPECT_EQ(dialog->findChild<QLineEdit*>("EditValue")->text(), "2.5");
    dialog->findChild<QLineEdit*>("EditValue")->setText("4");
    dialog->findChild<QPushButton*>("okButton")->click();
  });
  // Macro paths are given with backslashes under the Macro folder of the application.
  EXPECT_EQ(Window().RunCommand("IRunMacro", {"\\Macro\\ask.mrs"}), 0);
  EXPECT_EQ(List().Get(0).Name, "Var=4");
}

TEST_F(UiTest, ConstantDialogRefusesTextAndInsertsTheNumber) {
  ASSERT_TRUE(Start());
  QString warning;
  WhenModal([&warning](QWidget* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>("ValueEdit");
    edit->setText("abc");
    DismissWarning(&warning);
    // The first Ok meets the warning for "abc" and leaves the dialog open; the second Ok, given a
    // number, closes it.
    dialog->findChild<QPushButton*>("OkButton")->click();
    EXPECT_TRUE(dialog->isVisible());
    edit->setText("3.5");
    dialog->findChild<QPushButton*>("OkButton")->click();
  });
  Trigger("InsertConstAct");
  EXPECT_EQ(warning, "Неверный формат введенного значения !");
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(List().Get(0).Name, "Const=3.5");
}

TEST_F(UiTest, VariableDialogAsksAtEveryRunOfIInsertUserConst) {
  ASSERT_TRUE(Start());
  Engine().State().Recording.On = true;
  WhenModal([](QWidget* dialog) {
    EXPECT_EQ(dialog->findChild<QPushButton*>("CancelButton"), nullptr);  // "Ok" is the only way out
    dialog->findChild<QLineEdit*>("ValueEdit")->setText("4.5");
    dialog->findChild<QPushButton*>("OkButton")->click();
  });
  Trigger("InsertVarAct");
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(List().Get(0).Name, "Var=4.5");
  // Only the bare command is recorded, without the value, so each replay asks again.
  EXPECT_EQ(Engine().State().Recording.Lines, std::vector<std::string>{"IInsertUserConst()"});
  Engine().State().Recording.On = false;
}

TEST_F(UiTest, SettingsDialogWritesTheFileAndReconnects) {
  ASSERT_TRUE(Start());
  // Messages from start-up are dropped so the counts below cover only this dialog.
  host.messages.clear();
  WhenModal([this](QWidget* dialog) {
    auto edit = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(name); };
    EXPECT_EQ(edit("StorageDBPort")->text(), "1");
    edit("MinValue")->setText("abc");
    dialog->findChild<QPushButton*>("OkButton")->click();
    EXPECT_TRUE(dialog->isVisible());  // a number that does not convert keeps it open
    // The failed conversion shows exactly one message.
    EXPECT_EQ(host.messages.size(), 1u);
    edit("MinValue")->setText("1E-10");
    // The wrong password makes the reconnect after saving fail, which is the second message
    // expected below.
    edit("StorageBDPassword")->setText("wrong");
    dialog->findChild<QCheckBox*>("HintsCheckBox")->setChecked(false);
    dialog->findChild<QPushButton*>("OkButton")->click();
  });
  Trigger("Options");
  TIniFile ini(app.File("TarvoKVR.ini"));
  // The file receives the new values even though the connection fails.
  EXPECT_EQ(ini.ReadFloat("Main", "SmallestVALUE", 0), 1E-10);
  EXPECT_EQ(ini.ReadString("Main", "Hints", ""), "0");
  EXPECT_EQ(ini.ReadString("StorageDB", "Password", ""), "wrong");
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1], "Невозможно подключиться к БД хранилища ! Функции работы с хранилищем недоступны !");
  // The failed connection leaves storage disconnected and its load action disabled.
  EXPECT_FALSE(Engine().StorageConnected());
  EXPECT_FALSE(Engine().Settings().Hints);
  EXPECT_EQ(Engine().Settings().SmallestValue, 1E-13);  // the values in memory stay
  EXPECT_FALSE(Enabled("LoadStorage"));
}

// Needs the private storage server of scripts/test.sh; fails when it cannot be reached.
TEST_F(UiTest, SettingsDialogConnectsToTheStorageServer) {
  ASSERT_TRUE(Start());
  // Host, port, user and password are read from the environment that describes the test server.
  const TestServer server = TestServer::FromEnv();
  // A database name set apart for this UI test; it is dropped at the end if the connection
  // succeeded.
  const std::string db = TestDatabaseName("ui");
  WhenModal([&](QWidget* dialog) {
    auto edit = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(name); };
    edit("StorageBDHost")->setText(QString::fromStdString(server.Host));
    edit("StorageDBPort")->setText(QString::number(server.Port));
    edit("StorageBDLogin")->setText(QString::fromStdString(server.User));
    edit("StorageBDPassword")->setText(QString::fromStdString(server.Password));
    edit("StorageBDName")->setText(QString::fromStdString(db));
    dialog->findChild<QPushButton*>("OkButton")->click();
  });
  // Cleared just before the action so that any connection failure message would show up below.
  host.messages.clear();
  Trigger("Options");
  EXPECT_TRUE(Engine().StorageConnected())
      << "the storage test server at " << server.Host << ":" << server.Port
      << " cannot be reached (scripts/storage-server.sh start; eval \"$(scripts/storage-server.sh env)\")";
  EXPECT_TRUE(host.messages.empty());
  // The test database can only be dropped over a live connection.
  if (Engine().StorageConnected()) program->StorageModule().Storage().Execute({"DROP DATABASE IF EXISTS " + db});
}

TEST_F(UiTest, AboutBoxShowsTheCaption) {
  ASSERT_TRUE(Start());
  QString title;
  WhenModal([&title](QWidget* dialog) {
    title = dialog->findChild<QLabel*>("Label1")->text();
    dialog->findChild<QPushButton*>("OkButton")->click();
  });
  Trigger("AboutAct");
  // The label must equal the caption constant decoded as UTF-8.
  EXPECT_EQ(title, QString::fromUtf8(kMainWindowCaption.data(), kMainWindowCaption.size()));
}

TEST(UiTranslationTest, StandardButtonsReadInRussian) {
  TestApp();
  // After TestApp has set up the application, the standard buttons must read in Russian; '&'
  // accelerator marks are stripped before comparing.
  QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Да");
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Нет");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), "Отмена");
}

}  // namespace
}  // namespace tarvo::testing
