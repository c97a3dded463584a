#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// One thing to run, in command-line order: a command line given with -c, or a macro.
struct TBatchStep {
  bool IsMacro = false;
  std::string Text;  // "ICreateKVR(A,)", or "\Macro\x.mrs" / a macro file path
};

// What an inspection run prints instead of running anything.
enum class TInspection { None, Commands, Functions, List, Show, Storage };

// Points of --points A:B: indexes A to B inclusive; either end may be left out.
struct TPointRange {
  int First = 0;
  int Last = -1;  // -1: to the last point
};

struct TBatchOptions {
  std::string AppDir;                // empty: the program's folder
  std::deque<std::string> Files;     // answers to file and folder dialogs, in order
  bool Yes = false;
  bool NoSave = false;
  bool Help = false;
  std::vector<TBatchStep> Steps;

  TInspection Inspect = TInspection::None;
  int ShowIndex = 0;        // --show N
  TPointRange Points;       // --points A:B (with --show)
  std::string StoragePath;  // --storage PATH
  bool Json = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

extern const std::string_view kBatchUsage;

// Parses the arguments after the program name. Throws UsageError, also for an
// inspection combined with commands or macros or with another inspection.
TBatchOptions ParseBatchOptions(const std::vector<std::string>& args);

// Makes the paths the user typed independent of the current directory: --app-dir,
// --file answers and macro file paths become absolute against cwd; macro paths of
// the application folder ("\Macro\x.mrs") stay as they are.
void ResolveBatchPaths(TBatchOptions& options, const std::string& cwd);

}  // namespace tarvo
