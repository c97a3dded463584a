#pragma once

// Export macro of libkvrmodhost. Everything not marked with it stays inside the library.
#define KVRMODHOST_EXPORT __attribute__((visibility("default")))
