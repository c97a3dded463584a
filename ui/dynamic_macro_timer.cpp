/*
 * Runs the engine's dynamic-macro tick from a Qt timer, one second by default, owned by the main
 * window. The timer registers itself with the engine when built and unregisters only if it is
 * still the registered one. The file also holds the window's start and stop actions for the
 * dynamic macro.
 */
#include "ui/dynamic_macro_timer.h"

#include "engine/engine.h"
#include "ui/engine_view.h"
#include "ui/later_windows.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

namespace {
constexpr const char* kPickText = "Выберите и запустите макрос, который будет выполнятся динамически";
}  // namespace

TDynamicMacroTimer::TDynamicMacroTimer(TMainForm& window)
    : QObject(&window), window_(window), engine_(window.Engine()) {
  setObjectName("DynamicMacroTimer");
  timer_.setInterval(kPeriodMs);
  connect(&timer_, &QTimer::timeout, this, &TDynamicMacroTimer::Tick);
  engine_.AttachDynamicTimer(this);
}

TDynamicMacroTimer::~TDynamicMacroTimer() {
  // The check keeps a timer attached later in its place from being cleared.
  if (engine_.DynamicTimer() == this) engine_.AttachDynamicTimer(nullptr);
}

TDynamicMacroTimer* TDynamicMacroTimer::Of(const TMainForm& window) {
  return window.findChild<TDynamicMacroTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

void TDynamicMacroTimer::Tick() {
  // When a tick reports the macro stopped, the window's actions are brought up to date.
  if (DynamicMacroTick(engine_) == TDynamicTick::Stopped) window_.UpdateActions();
}

// ---- the main window's dynamic-macro actions --------------------------------------

void StartDynamicMacro(TMainForm& window) {
  window.Host().ShowMessage(kPickText, "", IHostServices::Icon::None);
  // The pick flag is raised only while the macro list dialog is open, and lowered before the menu
  // is rebuilt.
  DynamicPick(window.Engine()) = true;
  const bool changed = ShowMacroList(window);
  DynamicPick(window.Engine()) = false;
  if (changed) window.CreateMacDinaMenu();
  window.UpdateActions();
}

void StopDynamicMacro(TMainForm& window) { window.RunCommand("IStopDinamikMacros", {""}); }

}  // namespace tarvo::ui
