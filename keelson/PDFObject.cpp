/*
 * Writes the basic PDF values in their text form, with numbers going through the shared integer
 * and real formatting.
 */
#include "keelson/PDFObject.h"

#include "NumberText.h"

#include <ostream>

namespace Keelson {

PDFObject::~PDFObject() = default;

void PDFNull::writeTo(std::ostream& out) const {
    out << "null";
}

void PDFBoolean::writeTo(std::ostream& out) const {
    out << (value_ ? "true" : "false");
}

void PDFInteger::writeTo(std::ostream& out) const {
    out << detail::integerText(value_);
}

// A real made from a float is written through the float overload of realText, though it is stored
// as a double.
PDFReal* PDFReal::fromFloat(float value) {
    auto* real = new PDFReal(value);
    real->singlePrecision_ = true;
    return real;
}

void PDFReal::writeTo(std::ostream& out) const {
    out << (singlePrecision_ ? detail::realText(static_cast<float>(value_))
                             : detail::realText(value_));
}

} // namespace Keelson
