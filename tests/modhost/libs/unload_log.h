#pragma once

// Appends the library's name to the file named by TARVO_MODHOST_UNLOAD_LOG when the
// library is unloaded, so tests can see the unload order.
#include <cstdio>
#include <cstdlib>

#define RECORD_UNLOAD(name)                                              \
  __attribute__((destructor)) static void RecordUnload() {               \
    if (const char* log = std::getenv("TARVO_MODHOST_UNLOAD_LOG")) {     \
      if (std::FILE* f = std::fopen(log, "a")) {                         \
        std::fputs(name "\n", f);                                        \
        std::fclose(f);                                                  \
      }                                                                  \
    }                                                                    \
  }
