#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>

#include "core/errors.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "core/message_table.h"
#include "engine/editor_host.h"
#include "engine/engine.h"

namespace tarvo {

namespace {

constexpr std::string_view kRunMacro = "IRunMacro";
constexpr std::string_view kRunIfTrue = "IRunIfTrue";
constexpr std::string_view kStartDynamic = "IStartDinamikMacros";

using Clock = std::chrono::steady_clock;

// The clock in whole milliseconds (truncated); a duration is the difference of two
// such readings.
int64_t WholeMs(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// " - <elapsed milliseconds> ms" of a command started at start.
struct Elapsed {
  explicit Elapsed(Clock::time_point start) {
    const int64_t ms = WholeMs(Clock::now()) - WholeMs(start);
    char* p = std::copy_n(" - ", 3, text);
    p = std::to_chars(p, std::end(text) - 3, ms).ptr;
    size = static_cast<size_t>(std::copy_n(" ms", 3, p) - text);
  }
  operator std::string_view() const { return {text, size}; }
  char text[32];
  size_t size;
};

// The argument text inside a command line text Name(...).
std::string_view ArgumentText(std::string_view line, std::string_view name) {
  return line.substr(name.size() + 1, line.size() - name.size() - 2);
}

}  // namespace

int32_t TEngine::RunCommand(const std::string& name, const TCommandArgs& args) {
  if (!state_.Macro.RunIfTruePending) return Dispatch(name, args);
  state_.Macro.RunIfTruePending = false;
  TCommandArgs wrapped;
  wrapped.reserve(args.size() + 1);
  wrapped.push_back(name);
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return Dispatch(kRunIfTrue, wrapped);
}

int32_t TEngine::Dispatch(std::string_view name, const TCommandArgs& args) {
  const std::string line = CommandLineText(name, args);
  const bool debug = state_.Debug.On;
  const bool isMacro = name == kRunMacro;
  struct Depth {
    int& n;
    ~Depth() { --n; }
  } depth{++state_.CommandDepth};
  try {
    Clock::time_point start;
    if (debug) {
      if (isMacro) {
        state_.Debug.Lines.Add(state_.Debug.Indent, "BEGIN MACRO (", ArgumentText(line, name), ")");
        state_.Debug.Indent += "  ";
      }
      start = Clock::now();
    }
    host_.SetStatusText(line);

    const TMDFunction* entry = commands_.Find(name);
    if (entry == nullptr || !entry->Handler)
      throw TarvoError("Нет такой команды: " + std::string(name));
    if (args.size() < static_cast<size_t>(entry->MinArgs))
      throw TarvoError(std::string(name) + ": не хватает аргументов (нужно " +
                       std::to_string(entry->MinArgs) + ", задано " + std::to_string(args.size()) + ")");
    const int32_t result = entry->Handler(args);
    CloseDetachedEditors();

    if (!state_.Macro.Running && name != kStartDynamic) host_.RefreshList();
    if (state_.Recording.On && !state_.Recording.NestedRun) state_.Recording.Lines.push_back(line);
    if (debug) {
      if (!isMacro) {
        state_.Debug.Lines.Add(state_.Debug.Indent, line, Elapsed(start));
      } else {
        state_.Debug.Indent.resize(state_.Debug.Indent.size() >= 2 ? state_.Debug.Indent.size() - 2 : 0);
        state_.Debug.Lines.Add(state_.Debug.Indent, "END MACRO (", ArgumentText(line, name), ")",
                              Elapsed(start));
      }
    }
    return result;
  } catch (const std::exception& e) {
    state_.LastError = line + ": " + e.what();
    CloseDetachedEditors();
    return Failed(line, debug);
  } catch (...) {
    state_.LastError = line + ": unknown error";
    CloseDetachedEditors();
    return Failed(line, debug);
  }
}

// Any command (a macro line, a module function, a storage load) may have removed a KVR
// that an editor shows: that editor is closed before anything else can reach it.
void TEngine::CloseDetachedEditors() {
  if (editors_ != nullptr) editors_->CloseEditorsNotIn(*list_);
}

// Any failure of the dispatcher's steps: logged, reported unless suppressed, result -1.
// A failed IRunMacro keeps the deeper debug indentation it had added.
int32_t TEngine::Failed(const std::string& line, bool debug) {
  if (debug) state_.Debug.Lines.Add(line, " - ERROR");
  if (!state_.Macro.SuppressErrors) {
    state_.Macro.StopFlag = true;
    host_.ShowMessage(std::string(MessageText(TMessage::FunctionFailed)) + " " + line);
  }
  return -1;
}

}  // namespace tarvo
