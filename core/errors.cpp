#include "core/errors.h"

namespace tarvo {

ListIndexError::ListIndexError(long long index)
    : TarvoError("List index out of bounds (" + std::to_string(index) + ")") {}

}  // namespace tarvo
