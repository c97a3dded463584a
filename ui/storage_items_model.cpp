/*
 * Holds the storage browser's rows in a vector and exposes them to Qt views as a flat table. Every
 * change goes through a nesting counter, so a batch of Add calls ends in a single model reset,
 * taken after groups are moved ahead of KVRs.
 */
#include "ui/storage_items_model.h"

#include <algorithm>

#include "ui/qt_host.h"

namespace tarvo::ui {

TStorageItemsModel::TStorageItemsModel(QObject* parent)
    : QAbstractTableModel(parent),
      groupIcon_(QIcon::fromTheme("folder")),
      kvrIcon_(QIcon::fromTheme("office-chart-line")) {}

void TStorageItemsModel::BeginUpdate() {
  // Only the outermost BeginUpdate starts the reset; nested calls just count, so two BeginUpdate
  // calls leave updating_ at 2 with one beginResetModel.
  if (updating_++ == 0) beginResetModel();
}

void TStorageItemsModel::EndUpdate() {
  // An unmatched EndUpdate at zero is ignored. Only the call that brings the counter back to zero
  // sorts and ends the reset, so views first see the rows already sorted.
  if (updating_ == 0 || --updating_ > 0) return;
  SortGroupsFirst();
  endResetModel();
}

void TStorageItemsModel::Clear() {
  BeginUpdate();
  items_.clear();
  EndUpdate();
}

void TStorageItemsModel::Add(TStorageViewItem item) {
  BeginUpdate();
  items_.push_back(std::move(item));
  EndUpdate();
}

// Groups before KVRs; rows of one kind keep the order the storage returned them in.
void TStorageItemsModel::SortGroupsFirst() {
  std::stable_partition(items_.begin(), items_.end(), IsGroup);
}

int TStorageItemsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

int TStorageItemsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant TStorageItemsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  const TStorageViewItem& item = Item(index.row());
  const int column = index.column();
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    if (column == NameColumn) return Q(item.Caption);
    // Column 1 (comment) maps to SubItems[0] and column 3 (Y name) to SubItems[2]; an item with
    // fewer sub-items gets an empty cell.
    const auto sub = static_cast<size_t>(column - 1);
    return sub < item.SubItems.size() ? Q(item.SubItems[sub]) : QVariant();
  }
  // Only the name column carries an icon, chosen by IsGroup from the item's ImageIndex.
  if (role == Qt::DecorationRole && column == NameColumn) return IsGroup(item) ? groupIcon_ : kvrIcon_;
  return {};
}

QVariant TStorageItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case NameColumn: return QStringLiteral("Наименование KVR");
    case CommentColumn: return QStringLiteral("Комментарий KVR");
    case XNameColumn: return QStringLiteral("Имя X");
    case YNameColumn: return QStringLiteral("Имя Y");
    default: return {};
  }
}

}  // namespace tarvo::ui
