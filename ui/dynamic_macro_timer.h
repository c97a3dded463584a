#pragma once

#include <QObject>
#include <QTimer>

#include "engine/dynamic_macro.h"

namespace tarvo {
class TEngine;
}

namespace tarvo::ui {

class TMainForm;

// The dynamic-macro timer of the main window: a Qt timer whose ticks run the engine's
// dynamic-macro tick. A child of the window, attached to the engine for the window's
// life.
class TDynamicMacroTimer : public QObject, public IDynamicTimer {
  Q_OBJECT
 public:
  static constexpr int kPeriodMs = 1000;

  explicit TDynamicMacroTimer(TMainForm& window);
  ~TDynamicMacroTimer() override;

  // The timer of window, or nullptr when none was attached.
  static TDynamicMacroTimer* Of(const TMainForm& window);

  void Start() override { timer_.start(); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const { return timer_.isActive(); }
  // Tests run the timer faster.
  void SetPeriod(int ms) { timer_.setInterval(ms); }

 private:
  void Tick();

  TMainForm& window_;
  TEngine& engine_;  // kept apart: the window is gone when its children are destroyed
  QTimer timer_;
};

}  // namespace tarvo::ui
