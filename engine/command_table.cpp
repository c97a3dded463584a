/*
 * Keeps the command table as a vector of heap-allocated entries plus a name index into them.
 * Because each entry sits behind its own unique_ptr, the pointers in index_ stay valid when items_
 * grows, and Register, Bind and Slot change entries in place through that index. Reserve and Add
 * both go through Append, which rejects names already present.
 */
#include "engine/command_table.h"

#include "core/errors.h"

namespace tarvo {

TMDFunctionList::TMDFunctionList() = default;
TMDFunctionList::~TMDFunctionList() = default;

TMDFunction* TMDFunctionList::Slot(std::string_view name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

void TMDFunctionList::Append(TMDFunction entry) {
  if (Slot(entry.Name) != nullptr)
    throw CommandTableError("command registered twice: " + entry.Name);
  items_.push_back(std::make_unique<TMDFunction>(std::move(entry)));
  // The entry has been moved into items_, so the index key is taken from the stored copy's name.
  TMDFunction* added = items_.back().get();
  index_.emplace(added->Name, added);
}

void TMDFunctionList::Reserve(std::string name) { Append(TMDFunction{std::move(name), 0, {}, {}}); }

void TMDFunctionList::Register(TMDFunction entry) {
  TMDFunction* slot = Slot(entry.Name);
  if (slot == nullptr) throw CommandTableError("unknown command registered: " + entry.Name);
  // A handler set earlier through Bind counts as registered, so Bind on a reserved name must come
  // after its Register.
  if (slot->Handler) throw CommandTableError("command registered twice: " + entry.Name);
  if (!entry.Handler) throw CommandTableError("command registered without a handler: " + entry.Name);
  *slot = std::move(entry);
}

void TMDFunctionList::Add(TMDFunction entry) {
  if (!entry.Handler) throw CommandTableError("command added without a handler: " + entry.Name);
  Append(std::move(entry));
}

bool TMDFunctionList::Bind(std::string_view name, TCommandHandler handler) {
  TMDFunction* slot = Slot(name);
  if (slot == nullptr) return false;
  slot->Handler = std::move(handler);
  return true;
}

const TMDFunction* TMDFunctionList::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

const std::string& Arg(const TCommandArgs& args, size_t index, std::string_view command) {
  if (index < args.size()) return args[index];
  // The message gives the one-based position: index 2 on a line of one argument reports argument 3
  // needed, 1 given.
  throw TarvoError(std::string(command) + ": не хватает аргументов (нужен аргумент " +
                   std::to_string(index + 1) + ", задано " + std::to_string(args.size()) + ")");
}

std::string CommandLineText(std::string_view name, const TCommandArgs& args) {
  // Counts the name, both parentheses and each argument plus one separator, so IMove with
  // {"1","2"} builds "IMove(1,2)" in one allocation.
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
