#pragma once

#include "keelson/Export.h"

namespace Keelson {

// Base of every reference-counted object of the library. A new object has a count of 0; the
// first PDFSmartPtr that takes it raises the count to 1, and the last release deletes it.
// Counting is not synchronised: objects of one document belong to one thread at a time.
class KEELSON_EXPORT PDFRCObject {
public:
    PDFRCObject() = default;
    // A copy is a new object: it starts with its own count of 0.
    PDFRCObject(const PDFRCObject&) noexcept {}
    PDFRCObject& operator=(const PDFRCObject&) noexcept { return *this; }
    virtual ~PDFRCObject();

    void addRef() const noexcept { ++refCount_; }
    // Drops one reference and deletes the object when none is left.
    void release() const noexcept;
    int getRefCount() const noexcept { return refCount_; }

private:
    mutable int refCount_ = 0;
};

} // namespace Keelson
