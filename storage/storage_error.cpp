/*
 * Defines StorageError's constructor, which gives the message to TarvoError and keeps the error
 * number.
 */
#include "storage/storage_error.h"

namespace tarvo {

StorageError::StorageError(const std::string& message, unsigned code)
    : TarvoError(message), code_(code) {}

}  // namespace tarvo
