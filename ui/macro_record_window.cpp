/*
 * Provides the live editor for the macro being recorded, plus the main window's start and stop
 * recording commands. StartRecording clears the engine's recorded lines, opens an editor if none
 * is visible and sets the recording flag. The editor copies those lines into its text on Refresh,
 * either from the button or once a second while auto refresh is on, and writes its text back on
 * Apply. StopRecording deletes the editor and asks TNewMacroForm what to do before recording ends;
 * both commands switch the record action's icon through SetRecordingLook.
 */
#include "ui/macro_record_window.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/engine.h"
#include "ui/engine_view.h"
#include "ui/later_windows.h"
#include "ui/main_window.h"
#include "ui/memo_lines.h"
#include "ui/new_macro_dialog.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

namespace {

// Auto refresh interval in milliseconds.
constexpr int kAutoRefreshMs = 1000;
constexpr const char* kStartIcon = "media-record";
constexpr const char* kRecordingIcon = "chronometer-start";

// Swaps the record action's icon, then re-evaluates the main window's rules so NewMacros and
// StopMacros follow the recording flag.
void SetRecordingLook(TMainForm& window, bool recording) {
  window.Action("NewMacros")->setIcon(QIcon::fromTheme(recording ? kRecordingIcon : kStartIcon));
  window.UpdateActions();
}

}  // namespace

TRecordMacroEditorForm::TRecordMacroEditorForm(TMainForm& window) : QDialog(&window), window_(window) {
  setObjectName("RecordMacroEditorForm");
  setWindowTitle("Редактор записываемого макроса");
  // Closing the editor frees it, so the form doesn't outlive its window.
  setAttribute(Qt::WA_DeleteOnClose);

  memo_ = new QPlainTextEdit;
  memo_->setObjectName("MacroMemo");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  applyButton_ = new QPushButton("Применить");
  applyButton_->setObjectName("Button1");
  applyButton_->setEnabled(false);
  refreshButton_ = new QPushButton("Обновить");
  refreshButton_->setObjectName("Button2");
  autoBox_ = new QCheckBox("Авто обновление");
  autoBox_->setObjectName("CheckBox1");
  auto* note = new QLabel("Примечание: При \"Авто обновлении\" редактировать макрос - нельзя.");
  note->setWordWrap(true);
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(kAutoRefreshMs);

  connect(refreshButton_, &QPushButton::clicked, this, &TRecordMacroEditorForm::Refresh);
  connect(applyButton_, &QPushButton::clicked, this, &TRecordMacroEditorForm::Apply);
  // Apply is enabled only while the text differs from what Refresh last loaded; typing back to
  // that text disables it again.
  connect(memo_, &QPlainTextEdit::textChanged, this,
          [this] { applyButton_->setEnabled(memo_->toPlainText() != shown_); });
  connect(autoBox_, &QCheckBox::toggled, this, &TRecordMacroEditorForm::SetAutoRefresh);
  connect(timer_, &QTimer::timeout, this, &TRecordMacroEditorForm::Refresh);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(applyButton_);
  buttons->addWidget(refreshButton_);
  buttons->addWidget(autoBox_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_, 1);
  layout->addLayout(buttons);
  layout->addWidget(note);
  resize(460, 320);
  // The editor shows itself without blocking, so StartRecording only has to create it.
  show();
}

TRecordMacroEditorForm* TRecordMacroEditorForm::Of(const TMainForm& window) {
  // A closed editor may still wait for its deletion.
  for (auto* editor : window.findChildren<TRecordMacroEditorForm*>(QString(), Qt::FindDirectChildrenOnly))
    if (!editor->isHidden()) return editor;
  // Returns the first direct child editor that is not hidden, or nullptr.
  return nullptr;
}

void TRecordMacroEditorForm::Refresh() {
  shown_ = MemoText(RecordedLines(window_.Engine()));
  memo_->setPlainText(shown_);
  applyButton_->setEnabled(false);
}

void TRecordMacroEditorForm::Apply() {
  RecordedLines(window_.Engine()) = MemoLines(memo_->toPlainText());
  applyButton_->setEnabled(false);
}

void TRecordMacroEditorForm::SetAutoRefresh(bool on) {
  // The edit is read-only while auto refresh runs, because each tick replaces the text.
  memo_->setReadOnly(on);
  if (on) timer_->start();
  else timer_->stop();
}

// ---- the main window's recording actions ----------------------------------------

void StartRecording(TMainForm& window) {
  TEngine& engine = window.Engine();
  // A second start while recording is ignored.
  if (Recording(engine)) return;
  // An editor already open is kept and not duplicated.
  if (TRecordMacroEditorForm::Of(window) == nullptr) new TRecordMacroEditorForm(window);
  // Lines are cleared before the flag is set, so recording begins from an empty list.
  RecordedLines(engine).clear();
  Recording(engine) = true;
  SetRecordingLook(window, true);
}

void StopRecording(TMainForm& window) {
  TEngine& engine = window.Engine();
  if (!Recording(engine)) return;
  // The editor goes before the naming dialog opens.
  if (TRecordMacroEditorForm* editor = TRecordMacroEditorForm::Of(window)) delete editor;
  TNewMacroForm dialog(window);
  const int outcome = dialog.exec();
  // Cancelled keeps recording on with the lines intact; Aborted discards the lines; every other
  // outcome keeps them. Recording ends in all cases except Cancelled.
  if (outcome == TNewMacroForm::Cancelled) return;
  if (outcome == TNewMacroForm::Aborted) RecordedLines(engine).clear();
  Recording(engine) = false;
  SetRecordingLook(window, false);
}

void EditKVRInMacro(TMainForm& window) {
  const int current = window.CurrentIndex();
  // Nothing is run when no grid row is current; otherwise the row index is passed as text.
  if (current >= 0) window.RunCommand("IEditKVR", {std::to_string(current)});
}

}  // namespace tarvo::ui
