#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
class TMDFunctionList {
 public:
  void Add(std::string name, TCommandHandler handler = {});
  // Sets the handler of the registered entry name; returns false when there is none.
  bool Bind(std::string_view name, TCommandHandler handler);
  // First entry whose name equals name exactly (case-sensitive), or nullptr.
  const TMDFunction* Find(std::string_view name) const;
  int Count() const { return static_cast<int>(items_.size()); }
  const TMDFunction& Get(int index) const { return *items_.at(static_cast<size_t>(index)); }

 private:
  std::vector<std::unique_ptr<TMDFunction>> items_;
};

// The argument at index, or a TarvoError naming the command when the line carries
// fewer arguments than the command reads.
const std::string& Arg(const TCommandArgs& args, size_t index, std::string_view command);

}  // namespace tarvo
