#pragma once

#include "keelson/Export.h"
#include "keelson/PDFObject.h"
#include "keelson/PDFSmartPtr.h"

#include <cstddef>
#include <vector>

namespace Keelson {

// A PDF array. Elements are held by counted reference.
class KEELSON_EXPORT PDFArray : public PDFObject {
public:
    PDFArray() = default;

    // Appends object (taking a reference to it); a null pointer is stored as the null object.
    void add(PDFObject* object);
    void addInteger(long value);
    void addReal(double value);
    // A real written as the float it is (841.89f as 841.89).
    void addFloat(float value);

    std::size_t size() const { return elements_.size(); }
    PDFObject* get(std::size_t index) const;

    void writeTo(std::ostream& out) const override;

private:
    std::vector<PDFSmartPtr<PDFObject>> elements_;
};

} // namespace Keelson
