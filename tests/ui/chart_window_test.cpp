// The chart window "Планшет" from the main window: the action and the -t template.

#include "gx/gx_module.h"
#include "gx/sheet_window.h"
#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

TEST_F(UiTest, CreatePlanshetOpensASheetOfTheMarkedKVRs) {
  ASSERT_TRUE(Start());
  Fill({"A", "B", "C"});
  List().Get(1).SetValues({{0, 1}, {1, 2}});
  List().SetMarked(1, true);
  Trigger("CreatePlanshet");
  EXPECT_EQ(Window().StatusText(), "IRunGX()");
  ASSERT_EQ(program->GX().Sheets().size(), 1);
  TSheetWindow* sheet = program->GX().Sheets()[0];
  EXPECT_EQ(sheet->windowTitle(), "Планшет");
  ASSERT_EQ(sheet->TrackCount(), 1);
  EXPECT_EQ(sheet->TrackHeader(0), "B");
  EXPECT_EQ(List().Count(), 3);
}

TEST_F(UiTest, TemplateOptionLaysOutTheSheet) {
  app.Write("Templates/run.ini", "[Sheet]\r\nTitle=Run\r\n[Track1]\r\nCurve1=GK\r\n[Track2]\r\nCurve1=GK\r\nCurve2=KS\r\n");
  app.Write("Templates/ignored.ini", "");
  ASSERT_TRUE(Start({"-d", "-t", "run.ini"}));
  // The project was empty: the template names KVRs that are not there yet.
  ASSERT_EQ(program->GX().Sheets().size(), 1);
  EXPECT_EQ(program->GX().Sheets()[0]->TrackCount(), 2);
  EXPECT_EQ(program->GX().Sheets()[0]->CurveCount(1), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"AutoCanvaCreate"});
  EXPECT_EQ(List().Get(0).Comment, "run.ini");
  EXPECT_EQ(program->GX().LastTemplate(), "run.ini");
}

}  // namespace
}  // namespace tarvo::testing
