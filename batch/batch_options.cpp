/*
 * Turns the program's argument list into a TBatchOptions value, then makes the paths typed in it
 * absolute. ParseBatchOptions reads the arguments once, left to right. It collects -c lines and
 * bare macro names into Steps in the order given and lets SetInspection record at most one
 * inspection. The rules that span several options are checked only after the whole list is read,
 * so option order does not matter to them. ResolveBatchPaths runs on the parsed result with the
 * current directory. kBatchUsage is the text printed for --help and after a usage error.
 */
#include "batch/batch_options.h"

#include <charconv>
#include <filesystem>

namespace tarvo {

const std::string_view kBatchUsage =
    R"(Usage: kvrbatch [--app-dir DIR] [--file PATH]... [--yes] [--no-save] [-c 'COMMAND(args)']... [MACRO]...
       kvrbatch [--app-dir DIR] --commands | --functions | --list | --show N [--points A:B]
                | --storage PATH   [--json]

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

Looking without changing anything (one at a time, not together with commands):
  --commands      every command with its arguments, as a macro line
  --functions     every module library in Modules with its functions, captions and hints
  --list          the working list: index, mark, name, comment, axes, points, X range
  --show N        KVR N of the working list: header, attributes and points
  --points A:B    with --show: only points A to B (counted from 0; A: or :B for open ends)
  --storage PATH  a group of the storage: groups first, then KVRs (PATH like \Runs\2024\)
  --json          the same as JSON, for scripts

Examples, on a fresh installation:
  kvrbatch -c 'IInsertConst(2)' -c 'IInsertConst(3)' -c 'IRunExtFunction(\Modules\pairops.dll,EFSumm)'
  kvrbatch --show 0
      adds two constants and their sum (5) to the working list, then shows the sum
  kvrbatch --file sum.csv -c 'ISelectKVR(0)' -c 'IRunExtFunction(\Modules\exmod.dll,AFExportCSV)'
      marks the top KVR and exports it to sum.csv in the current folder

Command lines and macros run in the order given; the first failure stops the run.
Relative paths inside commands are taken from the application folder.
Exit status: 0 all ran, 1 a command or macro failed, the project folder is in use or
what --show/--storage names does not exist, 2 bad usage.
)";

namespace {

// Accepts only a whole non-negative decimal int. from_chars refuses a leading '+' or space, and an
// empty text. It reports values too big for int through ec, and it stops short of end on trailing
// characters. So "7" gives 7, while "-1", "3x", "" and "99999999999" throw UsageError naming the
// option.
int IndexValue(const std::string& option, const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0)
    throw UsageError("option " + option + " needs an index (0, 1, ...), not '" + text + "'");
  return value;
}

TPointRange PointRangeValue(const std::string& text) {
  // Splits at the first colon, so a second colon ends up in the last part and fails IndexValue
  // there.
  const size_t colon = text.find(':');
  if (colon == std::string::npos) throw UsageError("option --points needs A:B, not '" + text + "'");
  TPointRange range;
  const std::string first = text.substr(0, colon), last = text.substr(colon + 1);
  // An empty side keeps the TPointRange default. So ":5" gives First 0, Last 5; "3:" gives First
  // 3, Last -1 (to the end); and ":" selects every point.
  if (!first.empty()) range.First = IndexValue("--points", first);
  if (!last.empty()) range.Last = IndexValue("--points", last);
  // Only a given end is compared, since Last -1 means open. "5:2" throws and "5:5" selects the
  // single point 5.
  if (range.Last >= 0 && range.Last < range.First)
    throw UsageError("option --points: " + last + " comes before " + first);
  return range;
}

void SetInspection(TBatchOptions& options, TInspection what) {
  // A second inspection option is refused rather than replacing the first, even when it is the
  // same option given twice.
  if (options.Inspect != TInspection::None)
    throw UsageError("--commands, --functions, --list, --show and --storage go one at a time");
  options.Inspect = what;
}

// Runs once all arguments are read, so "--points 0:9 --show 1" is accepted just as "--show 1
// --points 0:9" is.
void CheckCombination(const TBatchOptions& options, bool pointsGiven) {
  const bool inspecting = options.Inspect != TInspection::None;
  if (inspecting && !options.Steps.empty())
    throw UsageError("looking (--list, --show, ...) does not go together with commands or macros");
  if (options.Json && !inspecting)
    throw UsageError("--json goes with --commands, --functions, --list, --show or --storage");
  if (pointsGiven && options.Inspect != TInspection::Show) throw UsageError("--points goes with --show");
}

}  // namespace

TBatchOptions ParseBatchOptions(const std::vector<std::string>& args) {
  TBatchOptions options;
  bool pointsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as this option's value by advancing the loop index, so it is not
    // parsed as an option itself: "--file -c" makes "-c" a file answer. Past the end of the list
    // it throws.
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
      // Steps keeps -c lines and macros interleaved in command-line order, which is the order they
      // run in.
      options.Steps.push_back({false, value()});
    } else if (arg == "--commands") {
      SetInspection(options, TInspection::Commands);
    } else if (arg == "--functions") {
      SetInspection(options, TInspection::Functions);
    } else if (arg == "--list") {
      SetInspection(options, TInspection::List);
    } else if (arg == "--show") {
      SetInspection(options, TInspection::Show);
      options.ShowIndex = IndexValue(arg, value());
    } else if (arg == "--points") {
      options.Points = PointRangeValue(value());
      pointsGiven = true;
    } else if (arg == "--storage") {
      SetInspection(options, TInspection::Storage);
      options.StoragePath = value();
    } else if (arg == "--json") {
      options.Json = true;
    } else if (arg.size() > 1 && arg.front() == '-') {
      throw UsageError("unknown option " + arg);
    } else if (arg.empty()) {
      throw UsageError("empty macro path");
    } else {
      options.Steps.push_back({true, arg});
    }
  }
  // --help skips the combination checks, so "--help --json" prints the usage text. Unknown options
  // or bad values before the end still throw during the loop.
  if (!options.Help) CheckCombination(options, pointsGiven);
  return options;
}

void ResolveBatchPaths(TBatchOptions& options, const std::string& cwd) {
  namespace fs = std::filesystem;
  auto absolute = [&cwd](const std::string& p) {
    // Relative paths are joined to cwd and normalised lexically, without touching the filesystem:
    // cwd "/home/u" with "../d/m.mrs" gives "/home/d/m.mrs". Absolute paths come back unchanged.
    return fs::path(p).is_absolute() ? p : (fs::path(cwd) / p).lexically_normal().string();
  };
  if (!options.AppDir.empty()) options.AppDir = absolute(options.AppDir);
  for (auto& f : options.Files) f = absolute(f);
  // front() is reached only for macros, whose text the parser never lets be empty. Names beginning
  // with a backslash stay as application-folder names.
  for (auto& step : options.Steps)
    if (step.IsMacro && step.Text.front() != '\\') step.Text = absolute(step.Text);
}

}  // namespace tarvo
