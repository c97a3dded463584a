/*
 * Saves a recorded macro. The dialog collects a name, checked key by key by a validator, and a
 * description. Save writes them as a macro file into a folder the user picks, then clears the
 * engine's recorded lines and rebuilds the main window's macro menu. The three buttons end the
 * dialog with the three Outcome values.
 */
#include "ui/new_macro_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>
#include <filesystem>

#include "engine/engine.h"
#include "engine/macro_file.h"
#include "ui/engine_view.h"
#include "ui/main_window.h"
#include "ui/memo_lines.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

namespace {

// Refuses any text holding a character a macro name cannot have, so typing one of
// them has no effect.
class TMacroNameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Returning Invalid for the whole text drops any keystroke or paste that would bring in a
  // character IsIgnoredNameChar flags, so the edit keeps its previous text.
  State validate(QString& input, int&) const override {
    for (const QChar c : input)
      if (IsIgnoredNameChar(c.unicode())) return Invalid;
    return Acceptable;
  }
};

}  // namespace

TNewMacroForm::TNewMacroForm(TMainForm& window) : QDialog(&window), window_(window) {
  setObjectName("NewMacroForm");
  setWindowTitle("Новый макрос");
  setModal(true);

  nameEdit_ = new QLineEdit;
  nameEdit_->setObjectName("MacroNameEdit");
  nameEdit_->setToolTip("В имени макроса нельзя использовать символы: = [ ] \\ / : * ? \" > < |");
  nameEdit_->setValidator(new TMacroNameValidator(nameEdit_));
  auto* nameLabel = new QLabel("Наименование:");
  nameLabel->setBuddy(nameEdit_);

  commentMemo_ = new QPlainTextEdit;
  commentMemo_->setObjectName("MacroCommentMemo");
  commentMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* group = new QGroupBox("Описание");
  (new QVBoxLayout(group))->addWidget(commentMemo_);

  auto* save = new QPushButton("Записать");
  save->setObjectName("SaveButton");
  save->setDefault(true);
  auto* abort = new QPushButton("Отменить");
  abort->setObjectName("AbortButton");
  auto* keep = new QPushButton("Продолжить");
  keep->setObjectName("ContinueButton");
  connect(save, &QPushButton::clicked, this, &TNewMacroForm::Save);
  // done with Aborted (2) lets the caller tell this apart from a plain reject, which both the
  // close box and "Продолжить" give.
  connect(abort, &QPushButton::clicked, this, [this] { done(Aborted); });
  connect(keep, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(abort);
  buttons->addWidget(keep);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(nameLabel);
  layout->addWidget(nameEdit_);
  layout->addWidget(group, 1);
  layout->addLayout(buttons);
  resize(420, 300);
}

void TNewMacroForm::Save() {
  TEngine& engine = window_.Engine();
  IHostServices& host = window_.Host();
  // The name is cleaned before the empty check, so a name that cleans to nothing is refused like
  // an empty one.
  const std::string name = CleanMacroName(S(nameEdit_->text()));
  if (name.empty()) {
    host.ShowMessage("Необходимо задать правильное наименование для макроса !");
    return;
  }
  std::string folder = engine.AppFolder() + "/Macro";
  // The chooser starts in the Macro folder under the program folder. A cancelled chooser or an
  // empty answer leaves the dialog open with no message.
  if (!host.ChooseFolder("Выберите папку для макроса", folder) || folder.empty()) return;
  const std::string path = (std::filesystem::path(folder) / (name + ".mrs")).string();
  // Overwriting an existing file needs an explicit Yes; No is the default button.
  if (std::filesystem::exists(path) &&
      host.Ask("Такой макрос уже существует ! Перезаписать ?", "", IHostServices::Icon::Question,
               IHostServices::Buttons::YesNo, IHostServices::Answer::No) != IHostServices::Answer::Yes)
    return;
  try {
    // The file bytes combine the description, split into memo lines, with the recorded lines. Any
    // exception leaves the dialog open and the recording intact.
    ReplaceFileContents(path, RecordedMacroBytes(MemoLines(commentMemo_->toPlainText()), RecordedLines(engine)));
  } catch (const std::exception& e) {
    host.ShowMessage(e.what(), "Ошибка !", IHostServices::Icon::Error);
    return;
  }
  // The recording is cleared only after a successful write, so every failure above keeps it for
  // another try.
  RecordedLines(engine).clear();
  // The menu is read again from the folder, so the new macro shows where a later
  // start will show it.
  window_.CreateMacDinaMenu();
  accept();
}

}  // namespace tarvo::ui
