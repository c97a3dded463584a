#pragma once

// Export macro of libkvrstorage. Everything not marked with it stays inside the library.
#define KVRSTORAGE_EXPORT __attribute__((visibility("default")))
