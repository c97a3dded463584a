#pragma once

#include <cstdint>
#include <string>

#include "modhost/kvrmodhost_global.h"

namespace tarvo {

// The message the error reporter shows for the result of a function started from the
// module menu; empty for 0 and negative results (nothing is shown for them).
KVRMODHOST_EXPORT std::string ModuleErrorText(int32_t code);

}  // namespace tarvo
