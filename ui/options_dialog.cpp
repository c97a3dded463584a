/*
 * Edits the program settings on two tab pages, filled from the settings file read at construction.
 * The hints box writes the engine's hint flag as soon as it toggles, so that change stays even
 * when the dialog is cancelled. The other fields take effect only through accept, which writes the
 * file and then reconnects the storage with the typed values.
 */
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/number_text.h"
#include "engine/engine.h"
#include "ui/engine_view.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

TOptionsForm::TOptionsForm(TEngine& engine, QWidget* parent) : QDialog(parent), engine_(engine) {
  setObjectName("OptionsForm");
  setWindowTitle("Настройки программы...");
  // These flags keep a title bar without the close box, so the dialog ends through its buttons or
  // Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  const TSettings file = TSettings::Read(engine.SettingsFile());

  auto* pages = new QTabWidget(this);
  auto* general = new QWidget;
  auto* generalForm = new QFormLayout(general);
  // Both number fields show the stored values as FloatToStr text, and accept hands that text on
  // unparsed.
  minValue_ = AddEdit(generalForm, "MinValue", "Минимальное значение:", Q(FloatToStr(file.SmallestValue)));
  minStep_ = AddEdit(generalForm, "MinStep", "Минимальный шаг:", Q(FloatToStr(file.SmallestStep)));
  hints_ = new QCheckBox("Показывать подсказки");
  hints_->setObjectName("HintsCheckBox");
  hints_->setToolTip("Показывать всплывающие подсказки");
  hints_->setChecked(file.Hints);
  generalForm->addRow(hints_);
  connect(hints_, &QCheckBox::toggled, this, [this](bool on) { Hints(engine_) = on; });
  pages->addTab(general, "Общие");

  auto* storage = new QWidget;
  auto* storageForm = new QFormLayout(storage);
  const TStorageSettings& db = file.Storage;
  host_ = AddEdit(storageForm, "StorageBDHost", "Сервер:", Q(db.Host));
  login_ = AddEdit(storageForm, "StorageBDLogin", "Пользователь:", Q(db.Login));
  password_ = AddEdit(storageForm, "StorageBDPassword", "Пароль:", Q(db.Password));
  name_ = AddEdit(storageForm, "StorageBDName", "База данных:", Q(db.Name));
  port_ = AddEdit(storageForm, "StorageDBPort", "Порт:", QString::number(db.Port));
  // An empty port means the client library's default.
  port_->setValidator(new QIntValidator(0, 65535, port_));
  pages->addTab(storage, "Хранилище");

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  buttons->addButton("Отменить", QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addWidget(buttons);
}

// Creates a labelled line edit carrying the given object name as one row of form, and returns it
// for the caller to keep.
QLineEdit* TOptionsForm::AddEdit(QFormLayout* form, const char* name, const char* label,
                                 const QString& value) {
  auto* edit = new QLineEdit(value);
  edit->setObjectName(name);
  form->addRow(label, edit);
  return edit;
}

void TOptionsForm::accept() {
  TOptionsInput input;
  input.SmallestValue = S(minValue_->text());
  input.SmallestStep = S(minStep_->text());
  input.Hints = hints_->isChecked();
  // The port is the only field converted here; toUInt turns an empty or unreadable text into 0.
  input.Storage = {S(host_->text()), S(login_->text()), S(password_->text()), S(name_->text()),
                   port_->text().toUInt()};
  try {
    // When WriteOptions throws, its message is shown and the storage is not reconnected.
    WriteOptions(engine_.SettingsFile(), input);
  } catch (const std::exception& e) {
    // Nothing was written; the dialog stays open for a correction.
    engine_.Host().ShowMessage(e.what(), "Ошибка !", IHostServices::Icon::Error);
    return;
  }
  // The storage is reconnected only after the file was written, and with the same values that went
  // into the file.
  engine_.ConnectStorage(input.Storage);
  QDialog::accept();
}

}  // namespace tarvo::ui
