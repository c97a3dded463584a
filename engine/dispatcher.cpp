#include <charconv>
#include <chrono>
#include <exception>

#include "core/errors.h"
#include "core/host_services.h"
#include "engine/engine.h"

namespace tarvo {

namespace {

constexpr std::string_view kRunMacro = "IRunMacro";
constexpr std::string_view kRunIfTrue = "IRunIfTrue";
constexpr std::string_view kStartDynamic = "IStartDinamikMacros";

using Clock = std::chrono::steady_clock;

// One debug log line: indent + head + text + tail, built in one allocation.
std::string DebugLine(std::string_view indent, std::string_view head, std::string_view text,
                      std::string_view tail) {
  std::string out;
  out.reserve(indent.size() + head.size() + text.size() + tail.size() + 24);
  out.append(indent).append(head).append(text).append(tail);
  return out;
}

// " - <elapsed whole milliseconds> ms" appended to line.
void AppendElapsed(std::string& line, Clock::time_point start) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  char digits[24];
  const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), ms);
  line.append(" - ").append(digits, end).append(" ms");
}

// The argument text inside a command line text Name(...).
std::string_view ArgumentText(std::string_view line, std::string_view name) {
  return line.substr(name.size() + 1, line.size() - name.size() - 2);
}

}  // namespace

int32_t TEngine::RunCommand(const std::string& name, const TCommandArgs& args) {
  if (!state_.RunIfTruePending) return Dispatch(name, args);
  state_.RunIfTruePending = false;
  TCommandArgs wrapped;
  wrapped.reserve(args.size() + 1);
  wrapped.push_back(name);
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return Dispatch(kRunIfTrue, wrapped);
}

int32_t TEngine::Dispatch(std::string_view name, const TCommandArgs& args) {
  const std::string line = CommandLineText(name, args);
  const bool debug = state_.DebugLog;
  const bool isMacro = name == kRunMacro;
  try {
    Clock::time_point start;
    if (debug) {
      if (isMacro) {
        state_.DebugLines.push_back(
            DebugLine(state_.DebugIndent, "BEGIN MACRO (", ArgumentText(line, name), ")"));
        state_.DebugIndent += "  ";
      }
      start = Clock::now();
    }
    host_.SetStatusText(line);

    const TMDFunction* entry = commands_.Find(name);
    if (entry == nullptr || !entry->Handler)
      throw TarvoError("Нет такой команды: " + std::string(name));
    const int32_t result = entry->Handler(args);

    if (!state_.MacroRunning && name != kStartDynamic) host_.RefreshList();
    if (state_.Recording && !state_.NestedRun) state_.RecordedLines.push_back(line);
    if (debug) {
      std::string logLine;
      if (!isMacro) {
        logLine = DebugLine(state_.DebugIndent, {}, line, {});
      } else {
        state_.DebugIndent.resize(state_.DebugIndent.size() >= 2 ? state_.DebugIndent.size() - 2 : 0);
        logLine = DebugLine(state_.DebugIndent, "END MACRO (", ArgumentText(line, name), ")");
      }
      AppendElapsed(logLine, start);
      state_.DebugLines.push_back(std::move(logLine));
    }
    return result;
  } catch (const std::exception& e) {
    state_.LastError = line + ": " + e.what();
    return Failed(line, debug);
  } catch (...) {
    state_.LastError = line + ": unknown error";
    return Failed(line, debug);
  }
}

// Any failure of the dispatcher's steps: logged, reported unless suppressed, result -1.
// A failed IRunMacro keeps the deeper debug indentation it had added.
int32_t TEngine::Failed(const std::string& line, bool debug) {
  if (debug) state_.DebugLines.push_back(DebugLine({}, {}, line, " - ERROR"));
  if (!state_.SuppressErrors) {
    state_.StopFlag = true;
    host_.ShowMessage("Ошибка выполнения функции: " + line);
  }
  return -1;
}

}  // namespace tarvo
