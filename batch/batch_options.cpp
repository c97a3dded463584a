#include "batch/batch_options.h"

#include <filesystem>

namespace tarvo {

const std::string_view kBatchUsage =
    R"(Usage: kvrbatch [--app-dir DIR] [--file PATH]... [--yes] [--no-save] [-c 'COMMAND(args)']... [MACRO]...

Runs commands and macros of Tarvo KVR Laboratory without windows, on the working
list kept in the project folder of the application folder.

  --app-dir DIR   the application folder (default: the folder of kvrbatch)
  --file PATH     the answer to the next file or folder dialog, in the order given;
                  a dialog with no answer left counts as cancelled
  --yes           answer Yes (or OK) to questions; default: the preselected answer
  --no-save       do not save the project folder at the end
  -c LINE         run one command line, e.g. -c 'ICreateKVR(Gamma,log 1)'
  MACRO           run a macro: \Macro\name.mrs in the application folder, or a file path
  --help          show this text

Command lines and macros run in the order given; the first failure stops the run.
Relative paths inside commands are taken from the application folder.
Exit status: 0 all ran, 1 a command or macro failed or the project folder is in use,
2 bad usage.
)";

TBatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  TBatchOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else if (arg == "--app-dir") {
      options.AppDir = value();
    } else if (arg == "--file") {
      options.Files.push_back(value());
    } else if (arg == "--yes") {
      options.Yes = true;
    } else if (arg == "--no-save") {
      options.NoSave = true;
    } else if (arg == "-c") {
      options.Steps.push_back({false, value()});
    } else if (arg.size() > 1 && arg.front() == '-') {
      throw UsageError("unknown option " + arg);
    } else if (arg.empty()) {
      throw UsageError("empty macro path");
    } else {
      options.Steps.push_back({true, arg});
    }
  }
  return options;
}

void ResolveBatchPaths(TBatchOptions& options, const std::string& cwd) {
  namespace fs = std::filesystem;
  auto absolute = [&cwd](const std::string& p) {
    return fs::path(p).is_absolute() ? p : (fs::path(cwd) / p).lexically_normal().string();
  };
  if (!options.AppDir.empty()) options.AppDir = absolute(options.AppDir);
  for (auto& f : options.Files) f = absolute(f);
  for (auto& step : options.Steps)
    if (step.IsMacro && step.Text.front() != '\\') step.Text = absolute(step.Text);
}

}  // namespace tarvo
