// The KVR editor window driven through its actions, tables, edits and charts.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <limits>

#include "core/date_time.h"
#include "core/format_pattern.h"
#include "ui/attributes_model.h"
#include "ui/editor_charts.h"
#include "ui/kvr_editor.h"
#include "ui/later_windows.h"
#include "ui/points_model.h"
#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

using Answer = IHostServices::Answer;

// Fixture for editors over KVR 0; its helpers reach the points model, the tables and the charts of
// a form.
class EditorTest : public UiTest {
 protected:
  // Starts the program with one KVR "K" of n points (x = i, y = i * i) at index 0.
  void SetUpKVR(int n) {
    ASSERT_TRUE(Start());
    Fill({"K", "Other"});
    TKVRValues points;
    for (int i = 0; i < n; ++i) points.push_back({double(i), double(i) * i});
    // The points are (0,0), (1,1), (2,4) and so on, so row i shows y = i * i.
    Kvr().SetValues(points);
  }
  TKVR& Kvr() { return List().Get(0); }
  ui::TKVRForm* Open(int index = 0) {
    // The editor opens as an MDI child and is taken from the active sub window; null comes back
    // when none is active.
    ui::OpenKVREditor(Window(), index);
    QMdiSubWindow* child = Window().MdiArea()->activeSubWindow();
    return child ? qobject_cast<ui::TKVRForm*>(child->widget()) : nullptr;
  }
  int EditorWindows() { return static_cast<int>(Window().MdiArea()->subWindowList().size()); }
  // Types text into a cell as the table's editor would hand it over.
  static bool Type(ui::TKVRForm* f, int row, int column, const char* text) {
    // setData returns false when the text does not convert, and the cell then keeps its old value.
    return f->Points()->setData(f->Points()->index(row, column), QString::fromUtf8(text), Qt::EditRole);
  }
  static QString Cell(ui::TKVRForm* f, int row, int column, int role = Qt::DisplayRole) {
    // Column 0 is the row number, column 1 is x and column 2 is y.
    return f->Points()->index(row, column).data(role).toString();
  }
  static void SelectRows(QTableView* table, std::initializer_list<int> rows) {
    table->clearSelection();
    for (int r : rows)
      table->selectionModel()->select(table->model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  static bool ApplyEnabled(ui::TKVRForm* f) { return f->Action("ApplyAction")->isEnabled(); }
  // Shows the form's graphic page at a fixed size, so pixels map to values.
  static void ShowCharts(ui::TKVRForm* f) {
    // A fixed window size keeps the mapping from pixels to values the same in every run.
    f->window()->resize(1000, 700);
    f->window()->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f->window()));
    // Page 1 holds the charts.
    f->Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    f->MainChart()->replot();
  }
  static QPoint Pixel(ui::TMainChart* chart, double x, double y) {
    chart->replot();  // the axis rectangle as laid out now
    // Values are mapped through the chart's axes and rounded to the nearest pixel.
    return QPoint(int(std::lround(chart->xAxis->coordToPixel(x))), int(std::lround(chart->yAxis->coordToPixel(y))));
  }
};

TEST_F(EditorTest, OpensWithHeaderTablesAndFormats) {
  SetUpKVR(0);
  Kvr().XName = "Время";
  Kvr().XDim = "datetime";
  Kvr().XComment = "format= hh:nn";
  Kvr().Attrs.Add("a", atInteger, "c", TVariant::String("5"));
  // A datetime x value. XComment's format shows only hours and minutes, while the edit role keeps
  // the full text with milliseconds.
  const double t = EncodeDate(2009, 2, 28) + EncodeTime(10, 5, 7, 250);
  Kvr().SetValues({{t, 1.0 / 3}});
  ui::TKVRForm* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "K");
  EXPECT_EQ(f->findChild<QLineEdit*>("XDEdit")->text(), "datetime");
  EXPECT_EQ(f->Points()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Время");
  EXPECT_EQ(Cell(f, 0, 1), "10:05");
  EXPECT_EQ(Cell(f, 0, 1, Qt::EditRole), "28.02.2009 10:05:07 :250");
  EXPECT_EQ(Cell(f, 0, 2), "0.33");  // empty YComment: "%f"
  // The edit role shows 15 significant digits, so an edit does not lose precision.
  EXPECT_EQ(Cell(f, 0, 2, Qt::EditRole), "0.333333333333333");
  EXPECT_EQ(f->Attributes()->index(0, 1).data().toString(), "Integer");
  EXPECT_EQ(f->PointsFooter(), "1");
  ShowCharts(f);
  // Every tick label follows the hh:nn format and is five characters long.
  for (const QString& label : f->MainChart()->xAxis->tickVectorLabels()) EXPECT_EQ(label.size(), 5) << label.toStdString();
  // Opening again brings the same window forward.
  EXPECT_EQ(Open(), f);
  EXPECT_EQ(EditorWindows(), 1);
}

TEST_F(EditorTest, CellTextsAreReadWithTheEditFormats) {
  SetUpKVR(3);
  Kvr().YDim = "datetime";
  ui::TKVRForm* f = Open();
  const QString oldY = Cell(f, 1, 2);
  // A comma is read as the decimal separator, so "1,5" becomes 1.5 in the working copy.
  EXPECT_TRUE(Type(f, 1, 1, "1,5"));
  EXPECT_EQ(f->WorkingCopy()[1].x, 1.5);
  EXPECT_TRUE(ApplyEnabled(f));
  // With YDim set to datetime, y expects a date text; 31 February is refused, and the cell and the
  // working copy keep the old value.
  EXPECT_FALSE(Type(f, 1, 2, "31.02.2009 10:00:00 :000"));
  EXPECT_EQ(Cell(f, 1, 2), oldY);
  EXPECT_EQ(f->WorkingCopy()[1].y, 1);
  EXPECT_EQ(Kvr().Point(1).x, 1);  // not in the KVR before Apply
  f->Action("ApplyAction")->trigger();
  EXPECT_EQ(Kvr().Point(1).x, 1.5);
  // Once the change is applied, there is nothing left to apply.
  EXPECT_FALSE(ApplyEnabled(f));
}

TEST_F(EditorTest, AddAndDeletePoints) {
  SetUpKVR(10);
  ui::TKVRForm* f = Open();
  f->Action("AddPointAction")->trigger();
  ASSERT_EQ(f->WorkingCopy().size(), 11u);
  // The new point is appended as (10, 0) and becomes the current row.
  EXPECT_EQ(f->WorkingCopy()[10], (TKVRPoint{10, 0}));
  EXPECT_EQ(f->PointsTable()->currentIndex().row(), 10);
  EXPECT_EQ(f->PointsFooter(), "11");

  SelectRows(f->PointsTable(), {2, 3, 7});
  // Answering No leaves the points untouched; the same selection is then deleted with Yes.
  host.answers = {Answer::No};
  f->Action("DeletePointsAction")->trigger();
  EXPECT_EQ(f->WorkingCopy().size(), 11u);
  host.answers = {Answer::Yes};
  f->Action("DeletePointsAction")->trigger();
  EXPECT_EQ(host.questions.back(), "Удалить выделенные точки ?");
  std::vector<double> xs;
  for (const TKVRPoint& p : f->WorkingCopy()) xs.push_back(p.x);
  // Rows 2, 3 and 7 are gone, and with them x 2, 3 and 7.
  EXPECT_EQ(xs, (std::vector<double>{0, 1, 4, 5, 6, 8, 9, 10}));
  // Row numbers are counted again from 0.
  for (int row = 0; row < 8; ++row) EXPECT_EQ(Cell(f, row, 0), QString::number(row));
  // The current row lands at 2, the position of the first deleted row.
  EXPECT_EQ(f->PointsTable()->currentIndex().row(), 2);
  // The deletion stays in the working copy until Apply.
  EXPECT_EQ(Kvr().Count(), 10);
  EXPECT_TRUE(ApplyEnabled(f));
}

TEST_F(EditorTest, AttributesAreWrittenAtOnce) {
  SetUpKVR(1);
  Kvr().Attrs.Add("one", atString, "", TVariant::String("x"));
  Kvr().Attrs.Add("two", atString, "", TVariant::String("y"));
  ui::TKVRForm* f = Open();
  // Unlike points, attributes go straight into the KVR, without Apply.
  f->Action("AddAtributeAction")->trigger();
  ASSERT_EQ(Kvr().Attrs.Count(), 3);
  // The new attribute is named after its position, 3.
  EXPECT_EQ(Kvr().Attrs.Get(2).Name, "Attribute 3");
  EXPECT_EQ(f->AttributesTable()->currentIndex().row(), 2);
  ui::TAttributesModel* m = f->Attributes();
  EXPECT_TRUE(m->setData(m->index(2, ui::TAttributesModel::Value), "12.5", Qt::EditRole));
  // Type index 2 selects atReal.
  EXPECT_TRUE(m->setData(m->index(2, ui::TAttributesModel::Type), 2, Qt::EditRole));
  EXPECT_EQ(Kvr().Attrs.Get(2).Value.ToText(), "12.5");
  EXPECT_EQ(Kvr().Attrs.Get(2).AttrType, atReal);
  SelectRows(f->AttributesTable(), {0, 2});
  host.answers = {Answer::Yes};
  QTest::keyClick(f->AttributesTable(), Qt::Key_Delete);  // Del runs the table's delete action
  EXPECT_EQ(host.questions.back(), "Удалить выделенные атрибуты ?");
  ASSERT_EQ(Kvr().Attrs.Count(), 1);
  EXPECT_EQ(Kvr().Attrs.Get(0).Name, "two");
}

TEST_F(EditorTest, ClosingAsksAboutUnappliedPoints) {
  for (Answer answer : {Answer::No, Answer::Yes}) {
    // The program is set up only in the first round; the second round reuses it.
    if (!program) SetUpKVR(4);
    ui::TKVRForm* f = Open();
    Type(f, 0, 2, "7");
    host.answers = {answer};
    // Closing with an unapplied change asks first: Yes applies it, No discards it, and the window
    // closes either way.
    Window().MdiArea()->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(host.questions.back(), "KVR было изменено ! Применить изменения ?");
    EXPECT_EQ(Kvr().Point(0).y, answer == Answer::Yes ? 7 : 0);
    EXPECT_EQ(EditorWindows(), 0);
  }
}

TEST_F(EditorTest, HeaderEditsRunTheirCommands) {
  SetUpKVR(2);
  ui::TKVRForm* f = Open();
  auto* name = f->findChild<QLineEdit*>("NameEdit");
  name->setText("");
  emit name->editingFinished();
  EXPECT_EQ(name->text(), "K");  // empty name: nothing sent, the edit reverts
  EXPECT_EQ(Kvr().Name, "K");
  name->setText("Новое");
  emit name->editingFinished();
  EXPECT_EQ(Kvr().Name, "Новое");
  // The rename passes the dispatcher as INameKVR(index,name), which shows up as the status text.
  EXPECT_EQ(Window().StatusText(), "INameKVR(0,Новое)");
  EXPECT_EQ(f->windowTitle(), "Новое");
  EXPECT_EQ(f->MainChart()->Title(), "Новое");
  auto* xDim = f->findChild<QLineEdit*>("XDEdit");
  xDim->setText("datetime");
  emit xDim->editingFinished();
  EXPECT_EQ(Kvr().XDim, "datetime");
  // Row 1 has x = 1, which in the datetime format reads as 31.12.1899, one day after the
  // 30.12.1899 that 0 shows.
  EXPECT_EQ(Cell(f, 1, 1), "31.12.1899 00:00:00");  // formats recomputed, table refilled
}

TEST_F(EditorTest, DraggingInEditModeChangesOnlyY) {
  SetUpKVR(20);
  ui::TKVRForm* f = Open();
  ShowCharts(f);
  ui::TMainChart* chart = f->MainChart();
  EXPECT_TRUE(f->Action("EditAction")->isEnabled());
  f->Action("EditAction")->trigger();
  EXPECT_TRUE(chart->EditMode());
  // In edit mode the chart background is plain white, as seen at pixel (1,1) of a 50x50 render.
  EXPECT_EQ(chart->toPixmap(50, 50).toImage().pixelColor(1, 1), QColor(Qt::white));
  // Each point the drag passes takes the cursor's y: point 5 ends near 100 and point 6 near 200,
  // while every x stays put.
  const QPoint from = Pixel(chart, 5, 100), to = Pixel(chart, 6, 200);
  QTest::mousePress(chart, Qt::LeftButton, {}, from);
  QTest::mouseMove(chart, to);
  QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(f->WorkingCopy()[i].x, i);
  // The tolerance of 2 allows for rounding to pixels.
  EXPECT_NEAR(f->WorkingCopy()[6].y, 200, 2);
  EXPECT_NEAR(f->WorkingCopy()[5].y, 100, 2);
  EXPECT_EQ(Cell(f, 6, 2), QString::fromStdString(FormatNumber("%f", f->WorkingCopy()[6].y)));
  EXPECT_TRUE(ApplyEnabled(f));
  EXPECT_FALSE(chart->Zoomed());  // no zoom in edit mode
  // The second chart plots the same working copy.
  EXPECT_EQ(f->SecondChart()->Graph()->data()->at(6)->value, f->WorkingCopy()[6].y);
}

TEST_F(EditorTest, ZoomSelectsTheRowsShownAndUndoClearsThem) {
  SetUpKVR(100);
  ui::TKVRForm* f = Open();
  ShowCharts(f);
  ui::TMainChart* chart = f->MainChart();
  // Too small a rectangle does nothing.
  QTest::mousePress(chart, Qt::LeftButton, {}, Pixel(chart, 20, 8000));
  QTest::mouseMove(chart, Pixel(chart, 20, 8000) + QPoint(3, 3));
  QTest::mouseRelease(chart, Qt::LeftButton, {}, Pixel(chart, 20, 8000) + QPoint(3, 3));
  EXPECT_FALSE(chart->Zoomed());
  // x from 20.5 to 40.5 spans points 21 to 40, which makes twenty rows with row 21 current; y from
  // 9000 down to 100 covers their values, 441 to 1600.
  const QPoint a = Pixel(chart, 20.5, 9000), b = Pixel(chart, 40.5, 100);
  QTest::mousePress(chart, Qt::LeftButton, {}, a);
  QTest::mouseMove(chart, b);
  QTest::mouseRelease(chart, Qt::LeftButton, {}, b);
  ASSERT_TRUE(chart->Zoomed());
  const auto rows = f->PointsTable()->selectionModel()->selectedRows();
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(f->PointsTable()->currentIndex().row(), 21);
  EXPECT_EQ(rows.size(), 20);
  EXPECT_TRUE(f->SecondChart()->Frame()->visible());
  EXPECT_TRUE(f->SecondChart()->Band()->visible());
  EXPECT_EQ(f->SecondChart()->Frame()->pen().width(), 2);
  // Dragging to the left undoes the zoom.
  QTest::mousePress(chart, Qt::LeftButton, {}, b);
  QTest::mouseMove(chart, a);
  QTest::mouseRelease(chart, Qt::LeftButton, {}, a);
  EXPECT_FALSE(chart->Zoomed());
  EXPECT_FALSE(f->SecondChart()->Frame()->visible());
  // Undoing the zoom also clears the selection.
  EXPECT_FALSE(f->PointsTable()->selectionModel()->hasSelection());
}

TEST_F(EditorTest, CursorAndDoubleClickFollowPoints) {
  SetUpKVR(50);
  ui::TKVRForm* f = Open();
  ShowCharts(f);
  ui::TMainChart* chart = f->MainChart();
  QTest::mouseMove(chart, Pixel(chart, 12.2, 0));
  // x 12.2 snaps to the nearest point, 12, and the status shows its x and its y of 144 with two
  // decimals.
  EXPECT_EQ(chart->CursorIndex(), 12);
  EXPECT_EQ(f->StatusX(), "X=12.00");
  EXPECT_EQ(f->StatusY(), "Y=144.00");
  // A double click at x 30.9 makes the nearest point, row 31, current.
  QTest::mouseDClick(chart, Qt::LeftButton, {}, Pixel(chart, 30.9, 0));
  EXPECT_EQ(f->PointsTable()->currentIndex().row(), 31);
  SelectRows(f->PointsTable(), {1, 2});
  f->Action("CopyToClipboardAction")->trigger();
  // Each copied row is the row number, x and y separated by tabs, one line per row, in the table's
  // two-decimal format.
  EXPECT_EQ(QApplication::clipboard()->text(), "1\t1.00\t1.00\n2\t2.00\t4.00\n");
}

TEST_F(EditorTest, RefreshCommandsAndDiscardedChanges) {
  SetUpKVR(3);
  const size_t shown = host.messages.size();
  // An index that is not a number, or one with no editor open, gives -1.
  EXPECT_EQ(Window().RunCommand("IRefreshKVRForm", {"x"}), -1);
  ui::TKVRForm* f = Open();
  Type(f, 0, 2, "9");
  Window().UpdateActions();
  EXPECT_TRUE(Enabled("RefreshKVRForm"));
  EXPECT_EQ(Window().RunCommand("IRefreshKVRForm", {"x"}), -1);
  EXPECT_EQ(Window().RunCommand("IRefreshKVRForm", {"5"}), -1);
  EXPECT_EQ(host.messages.size(), shown);  // -1, and nothing shown
  Kvr().Name = "renamed";
  // Refreshing all editors reloads from the KVR, dropping the unapplied y of 9 and taking the new
  // name.
  EXPECT_EQ(Window().RunCommand("IRefreshAllKVRForm", {""}), 0);
  EXPECT_EQ(f->WorkingCopy()[0].y, 0);  // the change not applied is gone
  EXPECT_EQ(f->windowTitle(), "renamed");
  EXPECT_FALSE(ApplyEnabled(f));
}

// An editor whose KVR another command removes is closed at once, asks nothing and
// never writes into the freed KVR.
TEST_F(EditorTest, EditorOfADeletedKVRCloses) {
  // Each case removes KVR 0 under an open editor that holds an unapplied change: directly, by
  // deleting the marked KVRs, and through a macro line.
  struct Case { const char* command; std::vector<std::string> args; bool mark; };
  const Case cases[] = {
      {"IDeleteCurrentKVR", {"0"}, false},
      {"IDeleteKVR", {""}, true},
      {"IRunMacro", {"\\Macro\\del.mrs"}, false},
  };
  SetUpKVR(0);
  app.WriteMacro("del.mrs", {"IDeleteCurrentKVR(0)"});
  for (const Case& c : cases) {
    // A new KVR is added in every round because the previous round deleted it.
    List().AddNew("K", "");
    Kvr().SetValues({{0, 0}, {1, 1}});
    Window().RefreshGrid();
    ui::TKVRForm* f = Open();
    ASSERT_NE(f, nullptr);
    Type(f, 0, 2, "5");  // an unapplied change would ask on a normal close
    if (c.mark) List().SetMarked(0, true);
    const size_t asked = host.questions.size();
    EXPECT_EQ(Window().RunCommand(c.command, c.args), 0) << c.command;
    QApplication::processEvents();
    EXPECT_EQ(EditorWindows(), 0) << c.command;
    // No new question means the editor closed without the prompt about unapplied changes.
    EXPECT_EQ(host.questions.size(), asked) << c.command;
  }
  // A module call, a storage load or a macro line all pass the dispatcher, which closes
  // the editors of removed KVRs after every command; the editor itself checks too.
  List().AddNew("K", "");
  ui::TKVRForm* f = Open();
  List().Delete(0);  // removed behind the dispatcher's back
  // The editor notices the removal itself and drops its target.
  EXPECT_EQ(f->Target(), nullptr);
  // Apply is forced on to check that it writes nothing once the target is gone.
  f->Action("ApplyAction")->setEnabled(true);
  f->Action("ApplyAction")->trigger();     // nothing to write into
  f->Action("AddAtributeAction")->trigger();
  Window().RefreshGrid();
  // Any command through the dispatcher then closes the orphaned editor.
  EXPECT_EQ(Window().RunCommand("ISelectAllKVR", {""}), 0);
  QApplication::processEvents();
  EXPECT_EQ(EditorWindows(), 0);
}

TEST_F(EditorTest, EditKVRIsModalAndTheMacroWaits) {
  SetUpKVR(2);
  bool sawEditor = false;
  WhenModal([&](QWidget* w) {
    auto* form = qobject_cast<ui::TKVRForm*>(w);
    // The command runs the editor as a modal; the handler checks its target and closes it so that
    // the command can return.
    sawEditor = form != nullptr && form->Target() == &Kvr();
    w->close();
  });
  EXPECT_EQ(Window().RunCommand("IEditKVR", {"0"}), 0);
  EXPECT_TRUE(sawEditor);
  // An index past the end of the list gives -1.
  EXPECT_EQ(Window().RunCommand("IEditKVR", {"9"}), -1);
}

TEST_F(EditorTest, ActivationMovesTheGridFocus) {
  SetUpKVR(1);
  Open(0);
  Open(1);
  // Opening an editor moves the grid's current row to its KVR.
  EXPECT_EQ(Window().CurrentIndex(), 1);
  QMdiArea* area = Window().MdiArea();
  // Activating the first sub window moves the current row back to 0.
  area->setActiveSubWindow(area->subWindowList().front());
  EXPECT_EQ(Window().CurrentIndex(), 0);
  Window().UpdateActions();
  EXPECT_TRUE(Enabled("WinCloseAll"));
  // With an empty answer script, any question takes its default answer.
  host.answers = {};
  Trigger("WinCloseAll");
  QApplication::processEvents();
  EXPECT_EQ(EditorWindows(), 0);
}

TEST_F(EditorTest, LargeKVRWithNonFinitePoints) {
  SetUpKVR(0);
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // kMaxKVRPoints points, which fills the KVR.
  TKVRValues points(kMaxKVRPoints);
  for (int i = 0; i < kMaxKVRPoints; ++i) points[i] = {double(i), std::sin(i * 0.01)};
  points[10].y = kNaN;
  points[20].x = kInf;
  points[30].y = -kInf;
  Kvr().SetValues(points);
  ui::TKVRForm* f = Open();
  ShowCharts(f);
  EXPECT_EQ(f->PointsFooter(), "143999");
  // The three non-finite points are left out of the chart.
  EXPECT_EQ(f->MainChart()->Graph()->dataCount(), kMaxKVRPoints - 3);
  // A NaN y shows as NAN in the table.
  EXPECT_EQ(Cell(f, 10, 2), "NAN");
  // A non-finite cell can still be overwritten with a number.
  EXPECT_TRUE(Type(f, 10, 2, "1.5"));
  f->MainChart()->replot();
  f->Action("AddPointAction")->trigger();  // the KVR is full: nothing is added
  EXPECT_EQ(f->WorkingCopy().size(), size_t(kMaxKVRPoints));
}

}  // namespace
}  // namespace tarvo::testing
