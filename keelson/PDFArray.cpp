/*
 * Holds an ordered list of owned PDF objects and writes them in array syntax with single spaces
 * between elements, as in [0 0 612 792].
 */
#include "keelson/PDFArray.h"

#include <ostream>

namespace Keelson {

void PDFArray::add(PDFObject* object) {
    // A null pointer is stored as a PDF null, so every index holds a real object and writeTo never
    // meets null.
    elements_.emplace_back(object ? object : new PDFNull);
}

void PDFArray::addInteger(long value) {
    add(new PDFInteger(value));
}

void PDFArray::addReal(double value) {
    add(new PDFReal(value));
}

void PDFArray::addFloat(float value) {
    add(PDFReal::fromFloat(value));
}

PDFObject* PDFArray::get(std::size_t index) const {
    // An out-of-range index gives null rather than throwing.
    return index < elements_.size() ? elements_[index].get() : nullptr;
}

void PDFArray::writeTo(std::ostream& out) const {
    out.put('[');
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (i > 0)
            out.put(' ');
        elements_[i]->writeTo(out);
    }
    out.put(']');
}

} // namespace Keelson
