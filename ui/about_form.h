#pragma once

#include <QDialog>

namespace tarvo::ui {

// The about box "О программе ...": the main window's caption and the product's
// description and support note.
class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent);
};

}  // namespace tarvo::ui
