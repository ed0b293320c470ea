#pragma once

#include <string>

namespace Converter {

// Limits that make a hostile document end as a clean error instead of taking the machine:
// an address-space limit (allocations beyond it fail) and a processor-time limit (SIGXCPU at
// the soft limit, handled by the abort handlers; SIGKILL a little later).
struct ResourceLimits {
    unsigned long long addressSpaceBytes = 0; // 0: no limit
    unsigned long long cpuSeconds = 0;        // 0: no limit
};

// Whether this build runs under AddressSanitizer, which reserves terabytes of address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Generous for real documents: 3 GiB of address space and 10 minutes of processor time.
inline constexpr unsigned long long kDefaultAddressSpaceMiB = 3072;
inline constexpr unsigned long long kDefaultCpuSeconds = 600;

// The limits for this process: the defaults, or DROPVERTER_CONVERTER_MEMORY_MB and
// DROPVERTER_CONVERTER_CPU_SECONDS when they hold a number (0 switches a limit off). Under
// AddressSanitizer, which reserves terabytes of address space for itself, there is no
// address-space limit.
ResourceLimits limitsFromEnvironment(const char* memoryMiB, const char* cpuSeconds);

// Applies the limits; on failure puts the reason into error.
bool applyResourceLimits(const ResourceLimits& limits, std::string& error);

} // namespace Converter
