#pragma once

#include <cstdint>

namespace ConverterExitCode {

inline constexpr int kSuccess = 0;
inline constexpr int kCannotWriteOutput = 4;
inline constexpr int kFailed = 16;  // also: not started, no readable exit code
inline constexpr int kStopped = 32; // the run ends
inline constexpr std::uint32_t kNotStartedRawCode = 0x10;

// Reduces a converter's raw exit code to one result: the bits 0x10, 0x20, 0x40, 0x80, 0x100,
// 0x200, 0x400, 0x4, 0x8, 0x800 are tested in this order and the first set one is the result;
// 0 when none is set (bits 0x1, 0x2 and from 0x1000 up are ignored).
int MapExitCode(std::uint32_t rawCode);

} // namespace ConverterExitCode
