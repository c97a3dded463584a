#pragma once

// Export macro of libkvrcore. Everything not marked with it stays inside the library.
#define KVRCORE_EXPORT __attribute__((visibility("default")))
