#include "core/app_paths.h"
#include "core/errors.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "core/text_codec.h"
#include "engine/builtin_commands.h"
#include "engine/engine.h"
#include "engine/macro_parser.h"
#include "engine/message_table.h"

namespace tarvo {

namespace {

// Deepest nesting of macro runs (a macro running itself, directly or through others).
constexpr int kMaxMacroNesting = 64;

bool IsExitLine(std::string_view line) {
  if (line.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if ((line[i] & ~0x20) != "EXIT"[i]) return false;
  return true;
}

// The states a macro run changes, restored however the run ends. Errors are
// suppressed during the run and shown again after it; the lines of a macro are not
// recorded, only its IRunMacro.
class MacroRunScope {
 public:
  explicit MacroRunScope(TEngineState& state)
      : state_(state), running_(state.Macro.Running, true), recording_(state.Recording.On, false) {
    state_.Macro.SuppressErrors = true;
    ++state_.Macro.Depth;
  }
  ~MacroRunScope() {
    state_.Macro.SuppressErrors = false;
    if (--state_.Macro.Depth == 0) state_.Macro.NestingAborted = false;
  }
  MacroRunScope(const MacroRunScope&) = delete;
  MacroRunScope& operator=(const MacroRunScope&) = delete;

 private:
  TEngineState& state_;
  TScopedValue<bool> running_;
  TScopedValue<bool> recording_;
};

// The runner's box for a failed line: the macro, the line number, the line, and that
// the macro stopped.
std::string MacroFailureText(const std::string& macroPath, size_t lineNumber,
                             const TParsedCommand& cmd) {
  std::string text(MessageText(TMessage::MacroFailed));
  text += " " + macroPath + "\r\n";
  text += MessageText(TMessage::FailedLineNumber);
  text += " " + std::to_string(lineNumber) + "\r\n";
  text += MessageText(TMessage::FunctionFailed);
  text += " " + cmd.Name + "(" + cmd.ArgumentText + ")\r\n\r\n";
  text += MessageText(TMessage::MacroStopped);
  return text;
}

int32_t RunIfTrue(TEngine& engine, const TCommandArgs& args) {
  const std::string& command = args[0];
  const TCommandArgs inner(args.begin() + 1, args.end());
  TKVRList& list = engine.List();
  TEngineState& state = engine.State();
  if (list.Count() == 0) return -1;
  // KVR 0 without points counts as -1 and ends the loop, as does an emptied list.
  auto conditionHolds = [&list] {
    if (list.Count() == 0) return false;
    const TKVR& top = list.Get(0);
    return top.Count() > 0 && top.Point(0).y > 0;
  };
  while (conditionHolds()) {
    state.Macro.StopFlag = false;
    const int32_t result = [&] {
      TScopedValue<bool> nested(state.Recording.NestedRun, true);
      return engine.RunCommand(command, inner);
    }();
    if (result != 0) {
      // A failed repetition ends the loop: repeating it would only fail again,
      // forever, with a message each time.
      engine.Host().ShowMessage("В процессе выполнения возникла ошибка !");
      state.Macro.StopFlag = true;
      return -1;
    }
    if (state.Macro.StopFlag) break;  // stopped by the operator
  }
  return 0;
}

}  // namespace

std::string TEngine::MacroFile(const std::string& macroPath) const {
  if (!macroPath.empty() && macroPath.front() == '/') return macroPath;
  return AppPath(appFolder_, macroPath);
}

int32_t TEngine::RunMacro(const std::string& macroPath) {
  if (state_.Macro.Depth >= kMaxMacroNesting) {
    if (!state_.Macro.NestingAborted) {
      state_.Macro.NestingAborted = true;
      host_.ShowMessage("Макрос " + macroPath + " не запущен: превышена глубина вложенности макросов (" +
                            std::to_string(kMaxMacroNesting) +
                            "). Вероятно, макрос вызывает сам себя.",
                        std::string(kApplicationTitle), IHostServices::Icon::Error);
    }
    state_.Macro.StopFlag = true;
    return -1;
  }
  MacroRunScope scope(state_);
  const std::vector<std::string> lines = ReadTextLines(MacroFile(macroPath));
  size_t marker = 0;
  while (marker < lines.size() && !IsMacroMarker(lines[marker])) ++marker;
  if (marker == lines.size())
    throw FormatError("В макросе " + macroPath + " нет строки " + std::string(kMacroMarker));

  for (size_t i = marker + 1; i < lines.size(); ++i) {
    const std::string_view line = TrimLine(lines[i]);
    if (line.empty()) continue;
    if (IsExitLine(line)) return 0;
    if (line.front() == ';') continue;
    const TParsedCommand cmd = ParseCommandLine(line);
    if (RunCommand(cmd.Name, cmd.Args) == 0) continue;
    // While a refused nesting unwinds, only the outermost run shows its box.
    if (!state_.Macro.NestingAborted || state_.Macro.Depth == 1)
      host_.ShowMessage(MacroFailureText(macroPath, i - marker, cmd), std::string(kApplicationTitle),
                        IHostServices::Icon::Information);
    state_.Macro.StopFlag = true;
    return -1;
  }
  return 0;
}

namespace detail {

void BindMacroCommands(TEngine& engine) {
  static constexpr TEngineCommand kCommands[] = {
      {"IRunMacro", 1, "macro path",
       [](TEngine& e, const TCommandArgs& a) { return e.RunMacro(a[0]); }},
      {"IRunIfTrue", 1, "command name,argument", RunIfTrue},
  };
  RegisterEngineCommands(engine, kCommands);
}

}  // namespace detail
}  // namespace tarvo
