#pragma once

#include <QAbstractTableModel>
#include <QString>

#include "core/axis_format.h"
#include "core/kvr.h"

namespace tarvo::ui {

// The points table of the KVR editor over the editor's working copy of the points
// (never one item per cell): "#" (the index from 0), X and Y in the display formats;
// an edit shows and reads the value in the edit format. A text that cannot be read
// leaves the point as it was and the cell shows the old value again.
class TPointsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Number = 0, X = 1, Y = 2 };

  // points outlives the model; the editor changes it only through the model or between
  // BeginReset/EndReset.
  TPointsModel(TKVRValues& points, QObject* parent = nullptr);

  void SetFormats(const TAxisFormat& x, const TAxisFormat& y);
  void SetCaptions(const QString& x, const QString& y);
  const TAxisFormat& XFormat() const { return x_; }
  const TAxisFormat& YFormat() const { return y_; }

  // The working copy changes as a whole (load, delete, add).
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void AppendPoint(const TKVRPoint& p);
  // One point's Y changed outside the table (a drag): its cell is redrawn.
  void PointChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The cell's text as the table shows it.
  QString Text(int row, int column) const;

 signals:
  // A cell edit changed the X or Y of a point.
  void pointEdited(int row);

 private:
  TKVRValues& points_;
  TAxisFormat x_, y_;
  QString xCaption_ = "X", yCaption_ = "Y";
};

}  // namespace tarvo::ui
