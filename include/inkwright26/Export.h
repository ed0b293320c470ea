#pragma once

// Marks the classes that libinkwright26 exports; everything else stays hidden.
#if defined(_WIN32)
#define INKWRIGHT26_EXPORT
#else
#define INKWRIGHT26_EXPORT __attribute__((visibility("default")))
#endif
