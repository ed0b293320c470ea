#pragma once

#include "inkwright26/ByteBuffer.h"

#include <initializer_list>

namespace Keelson {

// Writes the operands of an operator line: each number with its blank, and one more blank
// between two numbers (" 1  2  3").
inline void appendOperands(ByteBuffer& content, std::initializer_list<float> operands) {
    bool first = true;
    for (float operand : operands) {
        if (!first)
            content.append(ByteBuffer::SPACE);
        content.append(operand);
        first = false;
    }
}

} // namespace Keelson
