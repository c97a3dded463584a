/*
 * Exposes a KVR attribute list as a four-column editable Qt table model that reads and writes the
 * list in place and holds no copy of it. SetList swaps the list pointer inside a model reset.
 * AddAttribute and DeleteRows wrap their list changes in the matching Qt insert or reset
 * notifications. setData emits dataChanged for the one cell it writes.
 */
#include "ui/attributes_model.h"

#include <algorithm>

#include "core/kvr_attr.h"
#include "engine/kvr_editing.h"

namespace tarvo::ui {

namespace {

// Indexed by the type code 0..3; TypeName shows any other code as its number.
const char* const kTypeNames[] = {"String", "Integer", "Real", "Date"};
const char* const kCaptions[] = {"Наименование", "Тип", "Значение", "Комментарий"};

}  // namespace

TAttributesModel::TAttributesModel(QObject* parent) : QAbstractTableModel(parent) {}

void TAttributesModel::SetList(TKVRAttrList* attrs) {
  beginResetModel();
  attrs_ = attrs;
  endResetModel();
}

// The new row is the current count, so a list of 3 gets row 3, named with n = 4; the insert
// notification must surround Add so views see the row appear.
int TAttributesModel::AddAttribute() {
  const int row = rowCount();
  beginInsertRows({}, row, row);
  attrs_->Add(NewAttributeName(row + 1), atString, "", TVariant::String(""));
  endInsertRows();
  return row;
}

// Deleting from the highest index down keeps the lower indices valid: rows {1, 3} are deleted as
// 3, then 1. unique drops duplicates so a row is not deleted twice, and out-of-range rows are
// skipped.
void TAttributesModel::DeleteRows(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  beginResetModel();
  for (int row : rows)
    if (row >= 0 && row < attrs_->Count()) attrs_->Delete(row);
  endResetModel();
}

QString TAttributesModel::TypeName(int type) {
  return type >= 0 && type < 4 ? kTypeNames[type] : QString::number(type);
}

int TAttributesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || attrs_ == nullptr ? 0 : attrs_->Count();
}

int TAttributesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant TAttributesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const TKVRAttr& a = attrs_->Get(index.row());
  switch (index.column()) {
    case Name: return QString::fromStdString(a.Name);
    // The edit role gives the numeric code for a delegate to select; the display role gives its
    // name.
    case Type: return role == Qt::EditRole ? QVariant(int(a.AttrType)) : QVariant(TypeName(a.AttrType));
    case Value: return QString::fromStdString(a.Value.ToText());
    default: return QString::fromStdString(a.Comment);
  }
}

bool TAttributesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
  TKVRAttr& a = attrs_->Get(index.row());
  const std::string text = value.toString().toStdString();
  switch (index.column()) {
    case Name: a.Name = text; break;
    case Type: {
      bool ok = false;
      const int type = value.toInt(&ok);
      // Non-numeric values and codes outside 0..3 are refused, and the attribute is left
      // unchanged.
      if (!ok || type < 0 || type > 3) return false;
      a.SetType(static_cast<uint8_t>(type));
      break;
    }
    // The value is stored as a string variant whatever the attribute's type.
    case Value: a.SetValue(TVariant::String(text)); break;
    default: a.Comment = text; break;
  }
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TAttributesModel::flags(const QModelIndex& index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant TAttributesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section > 3) return {};
  return QString::fromUtf8(kCaptions[section]);
}

}  // namespace tarvo::ui
