#include "inkwright26/PDFContentByte.h"

namespace Keelson {

// Every form writes "[", the dash lengths, "] ", the phase and " d", each string with the
// blank that the buffer puts before it: setLineDash(3, 0) gives " [ 3 ]  0  d".

void PDFContentByte::setLineDash(float phase) {
    content.append("[] ").append(phase);
    writeOperator(" d");
}

void PDFContentByte::setLineDash(float dash, float phase) {
    content.append("[").append(dash).append("] ").append(phase);
    writeOperator(" d");
}

void PDFContentByte::setLineDash(float on, float off, float phase) {
    content.append("[").append(on).append(ByteBuffer::SPACE).append(off);
    content.append("] ").append(phase);
    writeOperator(" d");
}

void PDFContentByte::setLineDash(const std::vector<float>& array, float phase) {
    setLineDash(array.data(), array.size(), phase);
}

void PDFContentByte::setLineDash(float array[], float phase) {
    // Only the first element can be read safely: the array's length is not known.
    content.append("[");
    if (array)
        content.append(array[0]).append(ByteBuffer::SPACE);
    content.append("] ").append(phase);
    writeOperator(" d");
}

void PDFContentByte::setLineDash(const float* array, std::size_t count, float phase) {
    content.append("[");
    for (std::size_t i = 0; array && i < count; ++i) {
        content.append(array[i]);
        if (i + 1 < count)
            content.append(ByteBuffer::SPACE);
    }
    content.append("] ").append(phase);
    writeOperator(" d");
}

} // namespace Keelson
