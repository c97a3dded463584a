/*
 * Table model over a reference to the editor's points vector: rows are vector elements, and the
 * columns are index, X and Y. The axis formats decide how X and Y are shown and read back. Cell
 * edits write through to the vector and announce pointEdited. A format change resets the whole
 * view, while captions only repaint the header.
 */
#include "ui/points_model.h"

namespace tarvo::ui {

TPointsModel::TPointsModel(TKVRValues& points, QObject* parent)
    : QAbstractTableModel(parent), points_(points) {}

void TPointsModel::SetFormats(const TAxisFormat& x, const TAxisFormat& y) {
  beginResetModel();
  x_ = x;
  y_ = y;
  endResetModel();
}

void TPointsModel::SetCaptions(const QString& x, const QString& y) {
  xCaption_ = x;
  yCaption_ = y;
  // Only the X and Y header sections change; "#" keeps its fixed text.
  emit headerDataChanged(Qt::Horizontal, X, Y);
}

void TPointsModel::AppendPoint(const TKVRPoint& p) {
  const int row = static_cast<int>(points_.size());
  // The new row number is the current size, so the insertion is announced at the end of the vector
  // before push_back.
  beginInsertRows({}, row, row);
  points_.push_back(p);
  endInsertRows();
}

void TPointsModel::PointChanged(int row) { emit dataChanged(index(row, X), index(row, Y)); }

int TPointsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(points_.size());
}

int TPointsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QString TPointsModel::Text(int row, int column) const {
  const TKVRPoint& p = points_[static_cast<size_t>(row)];
  switch (column) {
    case Number: return QString::number(row);
    case X: return QString::fromStdString(DisplayText(x_, p.x));
    default: return QString::fromStdString(DisplayText(y_, p.y));
  }
}

QVariant TPointsModel::data(const QModelIndex& index, int role) const {
  // Rows at or past the vector's size return an empty value.
  if (!index.isValid() || index.row() >= static_cast<int>(points_.size())) return {};
  if (role == Qt::DisplayRole) return Text(index.row(), index.column());
  if (role == Qt::EditRole) {
    const TKVRPoint& p = points_[static_cast<size_t>(index.row())];
    if (index.column() == X) return QString::fromStdString(EditText(x_, p.x));
    if (index.column() == Y) return QString::fromStdString(EditText(y_, p.y));
    // The edit value of the "#" column is the row number itself.
    return index.row();
  }
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

bool TPointsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // The "#" column and non-edit roles are refused before the vector is touched.
  if (role != Qt::EditRole || !index.isValid() || index.column() == Number) return false;
  TKVRPoint& p = points_[static_cast<size_t>(index.row())];
  const bool isX = index.column() == X;
  double read;
  const bool ok = ReadAxisText(isX ? x_ : y_, value.toString().toStdString(), read);
  if (ok) (isX ? p.x : p.y) = read;
  emit dataChanged(index, index);  // the cell shows the current value either way
  // pointEdited fires only when the text was read, so the editor reacts only to real changes.
  if (ok) emit pointEdited(index.row());
  return ok;
}

Qt::ItemFlags TPointsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.column() != Number) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TPointsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return {};
  switch (section) {
    case Number: return QStringLiteral("#");
    case X: return xCaption_;
    default: return yCaption_;
  }
}

}  // namespace tarvo::ui
