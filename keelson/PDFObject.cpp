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

void PDFReal::writeTo(std::ostream& out) const {
    out << detail::realText(value_);
}

} // namespace Keelson
