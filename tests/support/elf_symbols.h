#pragma once

#include <string>
#include <vector>

namespace tarvo::testing {

// Names of the defined global and weak symbols in a shared object's dynamic symbol
// table, sorted: everything the library exports, whatever its kind. Empty when the
// file cannot be read as ELF.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path);

}  // namespace tarvo::testing
