#pragma once

#include <QDialog>

#include "engine/command_table.h"

class QListWidget;

namespace tarvo {
class TKVRList;
}

namespace tarvo::ui {

// The move dialog "Переместить KVR в списке перед ...": lists every KVR but the focused
// one and the one behind it; OK gives the IMove arguments that put the focused KVR
// directly in front of the chosen one.
class TMoveSelectForm : public QDialog {
  Q_OBJECT
 public:
  TMoveSelectForm(const TKVRList& list, int current, QWidget* parent);

  QListWidget* ListBox() const { return listBox_; }
  // The IMove arguments for the entry selected; empty when none is.
  TCommandArgs Command() const;

 private:
  int current_;
  QListWidget* listBox_;
};

}  // namespace tarvo::ui
