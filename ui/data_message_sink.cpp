/*
 * Receives the engine data messages posted to the main window and applies them in arrival order to
 * the engine's list. While a command runs, messages are queued and retried every kRetryMs until no
 * command is running. Every applied message that reports a change asks for a refresh, but at most
 * one queued grid refresh is pending at a time, so a burst of messages costs one RefreshGrid. The
 * sink is made on first use as a direct child of the window and found again by its type.
 */
#include "ui/data_message_sink.h"

#include "engine/data_messages.h"
#include "engine/engine.h"
#include "ui/engine_view.h"
#include "ui/later_windows.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

TDataMessageSink::TDataMessageSink(TMainForm& window)
    : QObject(&window), window_(window), engine_(window.Engine()) {
  setObjectName("DataMessageSink");
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &TDataMessageSink::ApplyPending);
}

TDataMessageSink::~TDataMessageSink() {
  // Applied without a refresh: the engine outlives the window, and after shutdown the
  // list is empty, so only the records are freed.
  for (const Message& m : pending_) ApplyDataMessage(engine_.List(), m.Number, m.WParam, m.LParam);
}

TDataMessageSink& TDataMessageSink::Of(TMainForm& window) {
  auto* sink = window.findChild<TDataMessageSink*>(QString(), Qt::FindDirectChildrenOnly);
  return sink != nullptr ? *sink : *new TDataMessageSink(window);
}

bool TDataMessageSink::CommandRunning() const {
  return CommandInProgress(engine_);
}

void TDataMessageSink::Receive(const TDataMessageEvent& e) {
  const Message message{e.Message, e.WParam, e.LParam};
  // A message is applied at once only when nothing is queued, so a new message never overtakes
  // older ones still waiting.
  if (!CommandRunning() && pending_.empty()) {
    Apply(message);
    return;
  }
  pending_.push_back(message);
  if (!retry_.isActive()) retry_.start();
}

void TDataMessageSink::ApplyPending() {
  // The timer keeps firing while the command runs; the queue is swapped out first so pending_ is
  // empty while the batch is applied.
  if (CommandRunning()) return;
  retry_.stop();
  std::vector<Message> messages;
  messages.swap(pending_);
  for (const Message& m : messages) Apply(m);
}

void TDataMessageSink::Apply(const Message& m) {
  if (!ApplyDataMessage(engine_.List(), m.Number, m.WParam, m.LParam) || refreshQueued_) return;
  // Queued behind the messages already posted: one refresh for the whole burst.
  refreshQueued_ = true;
  QMetaObject::invokeMethod(this, &TDataMessageSink::Refresh, Qt::QueuedConnection);
}

void TDataMessageSink::Refresh() {
  refreshQueued_ = false;
  window_.RefreshGrid();
}

void HandleDataMessage(TMainForm& window, const TDataMessageEvent& message) {
  TDataMessageSink::Of(window).Receive(message);
}

}  // namespace tarvo::ui
