/*
 * Builds the About dialog: a framed panel holds the bold program caption and a read-only
 * description, above one OK button that accepts the dialog. The widgets get object names so they
 * can be found with findChild, and the outer layout fixes the dialog at its preferred size.
 */
#include "ui/about_form.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/message_table.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

namespace {
constexpr const char* kAboutText =
    "Tarvo KVR Laboratory — универсальный инструмент для анализа, накопления, математической "
    "обработки и визуализации данных типа KVR: каротажных записей, градуировок, эталонировок "
    "и замеров инклинометрии.\n\n"
    "Разработчик оказывает техническую поддержку и по заказу пишет макросы, модули ввода и "
    "вывода данных и шаблоны визуализации для станций и лабораторий.\n\n"
    "Контактная информация приведена в справке программы (меню «Помощь», пункт «Справка»).";
}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  setWindowTitle("О программе ...");
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* title = new QLabel(Q(kMainWindowCaption), panel);
  title->setObjectName("Label1");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* memo = new QPlainTextEdit(QString::fromUtf8(kAboutText), panel);
  memo->setObjectName("Memo1");
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  // The Window role paints the text area like the panel around it, so it reads as a label rather
  // than an edit box.
  memo->setBackgroundRole(QPalette::Window);
  memo->setMinimumSize(420, 170);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(title);
  panelLayout->addWidget(memo);

  auto* buttons = new QDialogButtonBox(this);
  // The button has the accept role, so a click emits accepted, which is connected to accept below;
  // setDefault makes Return press it.
  QPushButton* ok = buttons->addButton("Ок", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(buttons);
  // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tarvo::ui
