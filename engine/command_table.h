#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/kvrengine_global.h"

namespace tarvo {

using TCommandArgs = std::vector<std::string>;
// A command handler: the arguments as texts; 0 success, anything else failure.
// Failures inside are raised as exceptions and reported by the dispatcher. The
// dispatcher calls a handler only with at least its entry's MinArgs arguments.
using TCommandHandler = std::function<int32_t(const TCommandArgs&)>;

// One command: its name, the arguments it needs, and what runs it.
struct TMDFunction {
  std::string Name;
  // The dispatcher refuses a line with fewer arguments, before the handler runs.
  int MinArgs = 0;
  // The arguments' names in order, for the command list and the help; those beyond
  // MinArgs are optional.
  std::vector<std::string> ArgNames;
  TCommandHandler Handler;  // empty until the layer that owns the command registers it
};

// Raised for a mistake in wiring the command table (a name registered twice, or a
// name the table does not know): a programming error, never a user's.
class KVRENGINE_EXPORT CommandTableError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The command table. The engine reserves the system's command names in the table's
// order when it is made; each layer then registers its entries by name (Register),
// and a layer that brings a command of its own appends it (Add).
class KVRENGINE_EXPORT TMDFunctionList {
 public:
  TMDFunctionList();
  ~TMDFunctionList();
  TMDFunctionList(const TMDFunctionList&) = delete;
  TMDFunctionList& operator=(const TMDFunctionList&) = delete;

  // Appends a name without an entry (no handler, no arguments). Throws
  // CommandTableError when the name is already in the table.
  void Reserve(std::string name);
  // The one registration point of the layers: fills the reserved entry of
  // entry.Name. Throws CommandTableError when the name is not reserved, or when its
  // entry has been registered already.
  void Register(TMDFunction entry);
  // Appends a command the reserved names do not include. Throws CommandTableError
  // when the name is already in the table.
  void Add(TMDFunction entry);
  // Replaces the handler of a known entry (a front end replacing a default); returns
  // false, changing nothing, when the table has no entry of that name.
  bool Bind(std::string_view name, TCommandHandler handler);
  // The entry whose name equals name exactly (case-sensitive), or nullptr.
  const TMDFunction* Find(std::string_view name) const;
  int Count() const { return static_cast<int>(items_.size()); }
  const TMDFunction& Get(int index) const { return *items_.at(static_cast<size_t>(index)); }

 private:
  TMDFunction* Slot(std::string_view name);
  void Append(TMDFunction entry);

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::unique_ptr<TMDFunction>> items_;
  // Name -> entry; the entries are owned by items_.
  std::unordered_map<std::string, TMDFunction*, NameHash, std::equal_to<>> index_;
};

// The argument at index, or a TarvoError naming the command when the line carries
// fewer arguments than the command reads.
KVRENGINE_EXPORT const std::string& Arg(const TCommandArgs& args, size_t index,
                                        std::string_view command);

// The command line text: Name(arg1,arg2,...), the arguments joined with "," unquoted.
KVRENGINE_EXPORT std::string CommandLineText(std::string_view name, const TCommandArgs& args);

}  // namespace tarvo
