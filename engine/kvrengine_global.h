#pragma once

// Export macro of libkvrengine. Everything not marked with it stays inside the library.
#define KVRENGINE_EXPORT __attribute__((visibility("default")))
