// Data messages posted to the main window through the host services.

#include <QCoreApplication>
#include <QMessageBox>

#include "engine/data_messages.h"
#include "ui/data_message_sink.h"
#include "ui/working_list_model.h"
#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

// Turns a pointer into the integer form that PostDataMessage takes for wParam and lParam.
intptr_t P(const void* p) { return reinterpret_cast<intptr_t>(p); }

class DataMessages : public UiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    host.messages.clear();  // the storage cannot be reached
    Fill({"A", "B"});
  }
};

TEST_F(DataMessages, EachMessageAppliedFromTheEventLoop) {
  TKVR* a = &List().Get(0);
  TKVR* b = &List().Get(1);
  for (int i = 0; i < 100; ++i) b->AddXY(i, i);
  // Five messages are queued in one go: a set on B, an add on A, an add with no target, one of the
  // ignored kind and a header copy onto A.
  host.PostDataMessage(kSetPointMessage, P(b), P(new TKVRPoint{7, 8}));
  host.PostDataMessage(kAddPointMessage, P(a), P(new TKVRPoint{1, 2}));
  // A zero target must land on no KVR, which is why A ends with exactly one point.
  host.PostDataMessage(kAddPointMessage, 0, P(new TKVRPoint{1, 2}));
  host.PostDataMessage(kIgnoredMessage, P(a), 0);
  auto* source = new TKVR("Gamma", 0, "", "log");
  source->Attrs.Add("Well", atString, "", TVariant::String("W-1"));
  // The header-copy message carries the address of a pointer to the source, not the source itself.
  TKVR* cell = source;
  host.PostDataMessage(kCopyHeaderMessage, P(a), P(&cell));
  EXPECT_EQ(a->Count(), 0);  // nothing before the loop gets to them
  // One pass of the event loop applies the queued messages.
  QCoreApplication::processEvents();
  ASSERT_EQ(b->Count(), 1);
  EXPECT_EQ(b->Point(0), (TKVRPoint{7, 8}));
  ASSERT_EQ(a->Count(), 1);
  EXPECT_EQ(a->Name, "Gamma");
  EXPECT_EQ(a->Attrs.Count(), 1);
  // Column 1 of row 0 in the window's model shows the copied name, so the grid was refreshed too.
  EXPECT_EQ(Window().Model()->data(Window().Model()->index(0, 1), Qt::DisplayRole).toString(), "Gamma");

  a->Name = "Init";
  a->Attrs.Add("LastMark", atReal, "", TVariant::Double(0));
  b->Name = "RDM";
  b->AddXY(12.3456, 0);
  // The x just added to B, 12.3456, must come back in A's LastMark as 12.35.
  host.PostDataMessage(kLastMarkMessage, 0, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(a->Attrs.Find("LastMark")->Value, TVariant::Double(12.35));
}

TEST_F(DataMessages, MessageForADeletedKVRIsIgnored) {
  TKVR* b = &List().Get(1);
  host.PostDataMessage(kAddPointMessage, P(b), P(new TKVRPoint{1, 2}));
  // B is removed before the loop runs, so the queued message refers to a KVR that is gone and must
  // be dropped.
  Window().RunCommand("IDeleteCurrentKVR", {"1"});
  QCoreApplication::processEvents();
  EXPECT_EQ(List().Count(), 1);
  EXPECT_EQ(List().Get(0).Count(), 0);
}

// A message arriving inside a command's dialog waits until the command has returned.
TEST_F(DataMessages, MessagesDuringACommandWaitUntilItReturns) {
  TKVR* a = &List().Get(0);
  int countInside = -1;
  Engine().Commands().Bind("IRefreshKVRForm", [&](const TCommandArgs&) {
    host.PostDataMessage(kAddPointMessage, P(a), P(new TKVRPoint{1, 2}));
    Pump(20);  // a dialog's event loop
    countInside = a->Count();
    return 0;
  });
  Window().RunCommand("IRefreshKVRForm", {"0"});
  EXPECT_EQ(countInside, 0);
  // The message posted inside the command is held by the sink rather than applied in the nested
  // loop.
  EXPECT_EQ(ui::TDataMessageSink::Of(Window()).Pending(), 1u);
  // Two retry periods plus some slack give the sink time to retry once the command has returned.
  Pump(2 * ui::TDataMessageSink::kRetryMs + 20);
  EXPECT_EQ(a->Count(), 1);
  EXPECT_EQ(ui::TDataMessageSink::Of(Window()).Pending(), 0u);
}

}  // namespace
}  // namespace tarvo::testing
