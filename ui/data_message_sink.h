#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <vector>

namespace tarvo {
class TEngine;
}

namespace tarvo::ui {

class TMainForm;
class TDataMessageEvent;

// Applies the data messages posted to the main window. A message that arrives while a
// command or macro is running (inside a dialog's event loop) waits until it has
// returned, so the list never changes under a running command. The grid is refreshed
// once after a burst, not once per message. A child of the window.
class TDataMessageSink : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRetryMs = 50;

  explicit TDataMessageSink(TMainForm& window);
  // Frees the records of messages still waiting.
  ~TDataMessageSink() override;
  // The sink of window, made on first use.
  static TDataMessageSink& Of(TMainForm& window);

  void Receive(const TDataMessageEvent& message);
  // Messages waiting for the running command to end.
  size_t Pending() const { return pending_.size(); }

 private:
  struct Message {
    uint32_t Number;
    intptr_t WParam;
    intptr_t LParam;
  };
  bool CommandRunning() const;
  void Apply(const Message& message);
  void ApplyPending();
  void Refresh();

  TMainForm& window_;
  TEngine& engine_;  // kept apart: the window is gone when its children are destroyed
  std::vector<Message> pending_;
  QTimer retry_;
  bool refreshQueued_ = false;
};

}  // namespace tarvo::ui
