/*
 * Adapts a TKVRList held by reference to a two-column Qt table. The row count is cached in rows_
 * and changes only on Reset, while cell contents are read live from the list, and check-box edits
 * leave as the markEdited signal.
 */
#include "ui/working_list_model.h"

#include "core/kvr_list.h"

namespace tarvo::ui {

TWorkingListModel::TWorkingListModel(TKVRList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), rows_(list.Count()) {}

void TWorkingListModel::Reset() {
  beginResetModel();
  // Reading the count between the begin and end of the reset lets views drop or add rows in one
  // step.
  rows_ = list_.Count();
  endResetModel();
}

int TWorkingListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int TWorkingListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TWorkingListModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  // Rows are checked against the list's live count, not rows_, so a cached row past a shrunk list
  // yields an empty value.
  if (!index.isValid() || row >= list_.Count()) return {};
  if (index.column() == KVRSelected && role == Qt::CheckStateRole)
    return list_.IsMarked(row) ? Qt::Checked : Qt::Unchecked;
  if (index.column() == KVRName && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
    return QString::fromStdString(list_.Get(row).Name);
  return {};
}

Qt::ItemFlags TWorkingListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only the marked column offers a check box; neither column is editable as text.
  if (index.column() == KVRSelected) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool TWorkingListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != KVRSelected || role != Qt::CheckStateRole ||
      index.row() >= list_.Count())
    return false;
  // The state is compared with Qt::Checked, so a partial check counts as unmarked; nothing changes
  // here until a receiver of the signal updates the list.
  emit markEdited(index.row(), value.toInt() == Qt::Checked);
  return true;
}

}  // namespace tarvo::ui
