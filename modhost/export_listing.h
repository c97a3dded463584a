#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modhost/kvrmodhost_global.h"

namespace tarvo {

// The names a module library exports as module functions, read from the file's dynamic
// symbol table without loading it: defined functions of global binding and default (or
// protected) visibility, sorted by name. Weak symbols (inline and template code) and
// C++ mangled names are left out: module functions are extern "C" and strongly defined.
// The module contract's version function (kModuleAbiVersionSymbol) is no module function.
// Returns nullopt when the file is missing, is no shared object of this platform or has
// no dynamic symbol table.
KVRMODHOST_EXPORT std::optional<std::vector<std::string>> ListExportedNames(const std::string& path);

}  // namespace tarvo
