#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

#include "storage/cmd/storage_list_view.h"

namespace tarvo::ui {

// The rows of the storage browser's list: the items of the group shown, groups before
// KVRs, each kind in the order it was added. One model serves the icon, list and table
// styles. Columns: name (with the item's icon), comment, X name, Y name.
class TStorageItemsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { NameColumn, CommentColumn, XNameColumn, YNameColumn, ColumnCount };

  explicit TStorageItemsModel(QObject* parent = nullptr);

  // Rows added between BeginUpdate and EndUpdate reach the views as one reset, sorted
  // at EndUpdate. Outside an update every change resets the views at once.
  void BeginUpdate();
  void EndUpdate();
  void Clear();
  void Add(TStorageViewItem item);
  int Count() const { return static_cast<int>(items_.size()); }
  // Row index must be in 0 .. Count()-1.
  const TStorageViewItem& Item(int row) const { return items_[static_cast<size_t>(row)]; }
  static bool IsGroup(const TStorageViewItem& item) { return item.ImageIndex == 1; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void SortGroupsFirst();

  std::vector<TStorageViewItem> items_;
  QIcon groupIcon_;
  QIcon kvrIcon_;
  int updating_ = 0;
};

}  // namespace tarvo::ui
