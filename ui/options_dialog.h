#pragma once

#include <QDialog>

class QCheckBox;
class QFormLayout;
class QLineEdit;

namespace tarvo {
class TEngine;
}

namespace tarvo::ui {

// The settings dialog "Настройки программы...": two pages over TarvoKVR.ini. OK writes
// the file and connects the storage again with the values typed (a failed connection
// is reported and leaves the storage unconnected); the values the program holds since
// start-up stay as they are. The tooltip box takes effect at once.
class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  TOptionsForm(TEngine& engine, QWidget* parent);

  void accept() override;

 private:
  QLineEdit* AddEdit(QFormLayout* form, const char* name, const char* label, const QString& value);

  TEngine& engine_;
  QLineEdit* minValue_;
  QLineEdit* minStep_;
  QCheckBox* hints_;
  QLineEdit* host_;
  QLineEdit* login_;
  QLineEdit* password_;
  QLineEdit* name_;
  QLineEdit* port_;
};

}  // namespace tarvo::ui
