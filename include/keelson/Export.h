#pragma once

// Marks the classes and functions that libkeelson exports; everything else stays hidden.
#if defined(_WIN32)
#define KEELSON_EXPORT
#else
#define KEELSON_EXPORT __attribute__((visibility("default")))
#endif
