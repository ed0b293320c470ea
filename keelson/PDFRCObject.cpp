/*
 * Frees a reference-counted object once its count drops to zero or below.
 */
#include "keelson/PDFRCObject.h"

namespace Keelson {

PDFRCObject::~PDFRCObject() = default;

void PDFRCObject::release() const noexcept {
    if (--refCount_ <= 0)
        delete this;
}

} // namespace Keelson
