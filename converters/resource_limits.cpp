/*
 * Works out the address-space and processor-time limits from two optional decimal texts and
 * applies them with setrlimit. lower() only ever lowers an existing soft or hard limit.
 */
#include "resource_limits.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace Converter {
namespace {

// Extra processor time between SIGXCPU and the kernel's SIGKILL, for the handler to run.
constexpr rlim_t kCpuGraceSeconds = 5;

// Only a plain decimal number counts. Null, empty, out-of-range text, trailing characters or a
// leading minus (which strtoull would wrap) give the fallback.
unsigned long long numberOr(const char* text, unsigned long long fallback) {
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || text[0] == '-') {
        return fallback;
    }
    return value;
}

bool lower(int resource, rlim_t soft, rlim_t hard) {
    struct rlimit current {};
    if (::getrlimit(resource, &current) != 0) {
        return false;
    }
    // Never raise a limit someone else set.
    struct rlimit wanted {};
    // If the current hard limit is unlimited, the wanted hard limit is used as given; a hard limit
    // of 300 with 605 wanted stays 300.
    wanted.rlim_max = current.rlim_max == RLIM_INFINITY ? hard : std::min(current.rlim_max, hard);
    wanted.rlim_cur = std::min(soft, wanted.rlim_max);
    if (current.rlim_cur != RLIM_INFINITY) {
        wanted.rlim_cur = std::min(wanted.rlim_cur, current.rlim_cur);
    }
    return ::setrlimit(resource, &wanted) == 0;
}

} // namespace

ResourceLimits limitsFromEnvironment(const char* memoryMiB, const char* cpuSeconds) {
    ResourceLimits limits;
    const unsigned long long mebibytes = numberOr(memoryMiB, kDefaultAddressSpaceMiB);
    // A value of 2^44 MiB or more would overflow the shift to bytes, so it leaves the address
    // space unlimited, as 0 does.
    if (!kAddressSanitizer && mebibytes < (~0ULL >> 20)) {
        limits.addressSpaceBytes = mebibytes << 20;
    }
    limits.cpuSeconds = numberOr(cpuSeconds, kDefaultCpuSeconds);
    return limits;
}

bool applyResourceLimits(const ResourceLimits& limits, std::string& error) {
    if (limits.addressSpaceBytes != 0 &&
        !lower(RLIMIT_AS, limits.addressSpaceBytes, limits.addressSpaceBytes)) {
        error = std::string("cannot limit the address space: ") + std::strerror(errno);
        return false;
    }
    if (limits.cpuSeconds != 0 &&
        !lower(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + kCpuGraceSeconds)) {
        error = std::string("cannot limit the processor time: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace Converter
