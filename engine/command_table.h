#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/kvrengine_global.h"

namespace tarvo {

using TCommandArgs = std::vector<std::string>;
// A command handler: the arguments as texts; 0 success, anything else failure.
// Failures inside are raised as exceptions and reported by the dispatcher.
using TCommandHandler = std::function<int32_t(const TCommandArgs&)>;

struct TMDFunction {
  std::string Name;
  TCommandHandler Handler;  // empty until the layer that owns the command binds it
};

// The command table. The engine registers every command name in the table's order at
// start; layers built later (module host, storage, GUI) bind their handlers with Bind.
class KVRENGINE_EXPORT TMDFunctionList {
 public:
  TMDFunctionList();
  ~TMDFunctionList();
  TMDFunctionList(const TMDFunctionList&) = delete;
  TMDFunctionList& operator=(const TMDFunctionList&) = delete;

  void Add(std::string name, TCommandHandler handler = {});
  // Sets the handler of the registered entry name; returns false when there is none.
  bool Bind(std::string_view name, TCommandHandler handler);
  // First entry whose name equals name exactly (case-sensitive), or nullptr.
  const TMDFunction* Find(std::string_view name) const;
  int Count() const { return static_cast<int>(items_.size()); }
  const TMDFunction& Get(int index) const { return *items_.at(static_cast<size_t>(index)); }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::unique_ptr<TMDFunction>> items_;
  // Name -> first entry of that name; the entries are owned by items_.
  std::unordered_map<std::string, TMDFunction*, NameHash, std::equal_to<>> index_;
};

// The argument at index, or a TarvoError naming the command when the line carries
// fewer arguments than the command reads.
KVRENGINE_EXPORT const std::string& Arg(const TCommandArgs& args, size_t index,
                                        std::string_view command);

// The command line text: Name(arg1,arg2,...), the arguments joined with "," unquoted.
KVRENGINE_EXPORT std::string CommandLineText(std::string_view name, const TCommandArgs& args);

}  // namespace tarvo
