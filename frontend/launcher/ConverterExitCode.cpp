/*
 * Reduces a raw status to one error bit by priority: 0x0C gives 4 because 0x4 is tested before
 * 0x8, and 0x1003 gives 0.
 */
#include "launcher/ConverterExitCode.h"

#include <array>

namespace ConverterExitCode {

int MapExitCode(std::uint32_t rawCode) {
    static constexpr std::array<std::uint32_t, 10> kBitsInOrder = {0x10,  0x20,  0x40, 0x80, 0x100,
                                                                   0x200, 0x400, 0x4,  0x8,  0x800};
    for (std::uint32_t bit : kBitsInOrder)
        if (rawCode & bit)
            return static_cast<int>(bit);
    return kSuccess;
}

} // namespace ConverterExitCode
