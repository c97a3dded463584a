#include "engine/command_table.h"

#include "core/errors.h"

namespace tarvo {

TMDFunctionList::TMDFunctionList() = default;
TMDFunctionList::~TMDFunctionList() = default;

void TMDFunctionList::Add(std::string name, TCommandHandler handler) {
  items_.push_back(std::make_unique<TMDFunction>(TMDFunction{std::move(name), std::move(handler)}));
  TMDFunction* entry = items_.back().get();
  index_.try_emplace(entry->Name, entry);  // a later duplicate never shadows the first
}

bool TMDFunctionList::Bind(std::string_view name, TCommandHandler handler) {
  auto it = index_.find(name);
  if (it == index_.end()) return false;
  it->second->Handler = std::move(handler);
  return true;
}

const TMDFunction* TMDFunctionList::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

const std::string& Arg(const TCommandArgs& args, size_t index, std::string_view command) {
  if (index < args.size()) return args[index];
  throw TarvoError(std::string(command) + ": не хватает аргументов (нужен аргумент " +
                   std::to_string(index + 1) + ", задано " + std::to_string(args.size()) + ")");
}

std::string CommandLineText(std::string_view name, const TCommandArgs& args) {
  size_t size = name.size() + 2;
  for (const auto& a : args) size += a.size() + 1;
  std::string line;
  line.reserve(size);
  line.append(name);
  line.push_back('(');
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line.push_back(',');
    line.append(args[i]);
  }
  line.push_back(')');
  return line;
}

}  // namespace tarvo
