#pragma once

#include <QAbstractTableModel>

namespace tarvo {
class TKVRList;
}

namespace tarvo::ui {

// The working list as the grid shows it: one row per KVR in list order, column 0 the
// marked flag as a check box, column 1 the name. The model reads the list directly;
// Reset() takes a new row count after the list changed (rows beyond the list, while a
// macro changes it without refreshes, read as empty).
class TWorkingListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { KVRSelected = 0, KVRName = 1 };

  explicit TWorkingListModel(TKVRList& list, QObject* parent = nullptr);

  void Reset();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // No header texts: the row indicator is a plain strip.
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A tick of the check box is not stored here: it is announced, and the command the
  // window runs for it changes the list.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void markEdited(int row, bool marked);

 private:
  TKVRList& list_;
  int rows_ = 0;
};

}  // namespace tarvo::ui
