// kvrbatch: runs command lines and macros through the engine without windows.

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "batch/batch_options.h"
#include "batch/console_host.h"
#include "batch/inspection.h"
#include "batch/storage_wiring.h"
#include "core/app_paths.h"
#include "engine/engine.h"
#include "engine/macro_parser.h"
#include "modhost/module_errors.h"
#include "modhost/module_host.h"

namespace tarvo {
namespace {

constexpr int kAllRan = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// The last module call of the current step that did not return 0, so a failure can
// be explained: the text the window's error reporter shows for the module's code, or
// why the call could not be made.
struct TModuleFailure {
  std::string Function;
  TModuleCallResult Result;
  bool Happened = false;

  std::string Reason() const {
    if (Result.Status == TModuleCallStatus::Called) return ConsoleText(ModuleErrorText(Result.Code));
    std::string reason = ModuleCallStatusName(Result.Status);
    return Result.Detail.empty() ? reason : reason + " (" + Result.Detail + ")";
  }
};

// Binds IRunExtFunction to the same module call, noting a non-zero result in failure.
void NoteModuleResults(TEngine& engine, TModuleFailure& failure) {
  engine.Commands().Bind("IRunExtFunction", [&engine, &failure](const TCommandArgs& args) {
    const std::string& modulePath = Arg(args, 0, "IRunExtFunction");
    const std::string& function = Arg(args, 1, "IRunExtFunction");
    TModuleCallResult result = engine.Modules().Call(engine.List(), modulePath, function);
    if (result.Code != 0) failure = {function, result, true};
    return result.Code;
  });
}

int RunSteps(TEngine& engine, const std::vector<TBatchStep>& steps) {
  TModuleFailure moduleFailure;
  NoteModuleResults(engine, moduleFailure);
  for (const TBatchStep& step : steps) {
    engine.State().LastError.clear();
    moduleFailure.Happened = false;
    int32_t result;
    if (step.IsMacro) {
      result = engine.RunCommand("IRunMacro", {step.Text});
    } else {
      const TParsedCommand cmd = ParseCommandLine(step.Text);
      result = engine.RunCommand(cmd.Name, cmd.Args);
    }
    if (result != 0) {
      const std::string reason = moduleFailure.Happened ? moduleFailure.Reason() : std::string();
      if (!reason.empty()) std::cerr << "kvrbatch: " << moduleFailure.Function << ": " << reason << '\n';
      std::cerr << "kvrbatch: stopped: " << step.Text << " returned " << result << '\n';
      const std::string& lastError = engine.State().LastError;
      if (!lastError.empty()) std::cerr << "kvrbatch: last error: " << lastError << '\n';
      return kFailed;
    }
  }
  return kAllRan;
}

int Main(const std::vector<std::string>& args) {
  TBatchOptions options;
  try {
    options = ParseBatchOptions(args);
  } catch (const UsageError& e) {
    std::cerr << "kvrbatch: " << e.what() << "\n\n" << kBatchUsage;
    return kBadUsage;
  }
  if (options.Help) {
    std::cout << kBatchUsage;
    return kAllRan;
  }
  std::error_code ec;
  ResolveBatchPaths(options, std::filesystem::current_path(ec).string());

  const std::string programFile = CurrentProgramPath();
  const std::string appFolder = options.AppDir.empty() ? FolderOf(programFile) : options.AppDir;
  if (!std::filesystem::is_directory(appFolder)) {
    std::cerr << "kvrbatch: the application folder " << appFolder << " does not exist\n";
    return kBadUsage;
  }
  // Modules find the application folder through the program path.
  const std::string programPath =
      (std::filesystem::path(appFolder) / std::filesystem::path(programFile).filename()).string();
  TConsoleHost host(programPath, options.Files, options.Yes, std::cerr);
  if (options.Inspect != TInspection::None)
    return RunInspection(options, appFolder, host, std::cout, std::cerr);

  std::unique_ptr<IStorageLink> storage;  // outlives the engine's use of it
  TEngine engine(appFolder, host);
  storage = CreateStorageLink(engine);
  engine.AttachStorage(storage.get());
  try {
    engine.Startup();
  } catch (const std::exception& e) {
    std::cerr << "kvrbatch: " << e.what() << '\n';
    return kFailed;
  }
  // Relative paths in commands are taken from the application folder, as in the GUI.
  if (::chdir(appFolder.c_str()) != 0)
    std::cerr << "kvrbatch: cannot change to " << appFolder << '\n';

  int status = RunSteps(engine, options.Steps);
  try {
    engine.Shutdown(!options.NoSave);
  } catch (const std::exception& e) {
    std::cerr << "kvrbatch: saving at exit failed: " << e.what() << '\n';
    status = kFailed;
  }
  return status;
}

}  // namespace
}  // namespace tarvo

int main(int argc, char** argv) {
  try {
    return tarvo::Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "kvrbatch: " << e.what() << '\n';
    return 1;
  }
}
