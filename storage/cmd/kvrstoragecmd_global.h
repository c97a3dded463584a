#pragma once

// Export macro of libkvrstoragecmd. Everything not marked with it stays inside the library.
#define KVRSTORAGECMD_EXPORT __attribute__((visibility("default")))
