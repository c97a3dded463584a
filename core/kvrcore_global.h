#pragma once

// Export macro of libkvrcore. Everything not marked with it stays inside the library.
#if defined(KVRCORE_BUILDING)
#define KVRCORE_EXPORT __attribute__((visibility("default")))
#else
#define KVRCORE_EXPORT __attribute__((visibility("default")))
#endif
