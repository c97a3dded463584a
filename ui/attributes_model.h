#pragma once

#include <QAbstractTableModel>

namespace tarvo {
class TKVRAttrList;
}

namespace tarvo::ui {

// The attributes table of the KVR editor, straight over the KVR's attribute list: a
// change of a cell is written into the attribute at once. Columns "Наименование",
// "Тип" (the type code 0..3, shown as "String", "Integer", "Real", "Date"), "Значение"
// (the value as text; a typed value is kept as text), "Комментарий".
class TAttributesModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Name = 0, Type = 1, Value = 2, Comment = 3 };

  explicit TAttributesModel(QObject* parent = nullptr);

  // The list shown; nullptr shows nothing (the KVR is gone). attrs outlives its use here.
  void SetList(TKVRAttrList* attrs);
  // Appends an attribute "Attribute <n>" of type 0 with empty value and comment, and
  // returns its row.
  int AddAttribute();
  // Deletes the attributes of the rows (any order).
  void DeleteRows(std::vector<int> rows);

  static QString TypeName(int type);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TKVRAttrList* attrs_ = nullptr;
};

}  // namespace tarvo::ui
