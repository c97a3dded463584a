#pragma once

#include <deque>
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

struct TBatchOptions {
  std::string AppDir;                // empty: the program's folder
  std::deque<std::string> Files;     // answers to file and folder dialogs, in order
  bool Yes = false;
  bool NoSave = false;
  bool Help = false;
  std::vector<TBatchStep> Steps;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

extern const std::string_view kBatchUsage;

// Parses the arguments after the program name. Throws UsageError.
TBatchOptions ParseBatchOptions(const std::vector<std::string>& args);

// Makes the paths the user typed independent of the current directory: --app-dir,
// --file answers and macro file paths become absolute against cwd; macro paths of
// the application folder ("\Macro\x.mrs") stay as they are.
void ResolveBatchPaths(TBatchOptions& options, const std::string& cwd);

}  // namespace tarvo
