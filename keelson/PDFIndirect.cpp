/*
 * Writes an indirect object either as a reference "N 0 R" or as its full "N 0 obj … endobj"
 * definition, with generation 0 in both.
 */
#include "keelson/PDFIndirect.h"

#include "NumberText.h"

#include <ostream>

namespace Keelson {

PDFIndirect::PDFIndirect(const PDFDocument* owner, int objectNumber, PDFObject* object)
    : owner_(owner), objectNumber_(objectNumber), object_(object) {}

void PDFIndirect::writeTo(std::ostream& out) const {
    out << detail::integerText(objectNumber_) << " 0 R";
}

void PDFIndirect::writeDefinition(std::ostream& out) const {
    out << detail::integerText(objectNumber_) << " 0 obj\n";
    // After detach(), the definition is still written, with null as its value.
    if (object_)
        object_->writeTo(out);
    else
        out << "null";
    out << "\nendobj\n";
}

void PDFIndirect::detach() {
    object_.reset();
}

} // namespace Keelson
