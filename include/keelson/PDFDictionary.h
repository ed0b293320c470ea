#pragma once

#include "keelson/Export.h"
#include "keelson/PDFName.h"
#include "keelson/PDFObject.h"
#include "keelson/PDFSmartPtr.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Keelson {

class PDFArray;

// A PDF dictionary. Entries keep the order in which their keys were first set, so a document
// is always written the same way. Values are held by counted reference.
class KEELSON_EXPORT PDFDictionary : public PDFObject {
public:
    using Entry = std::pair<PDFName, PDFSmartPtr<PDFObject>>;

    PDFDictionary() = default;

    // Sets key to an integer.
    void setValue(const PDFName& key, long value);
    // Sets key to the name value.
    void setName(const PDFName& key, const PDFName& value);
    // Sets key to a real number.
    void setReal(const PDFName& key, double value);
    // Sets key to object, taking a reference to it; a null pointer removes the entry.
    void setObject(const PDFName& key, PDFObject* object);
    // Removes the entry; returns whether there was one.
    bool removeKey(const PDFName& key);

    bool hasKey(const PDFName& key) const { return getObject(key) != nullptr; }
    // The value as stored (an indirect reference stays a PDFIndirect), or null.
    PDFObject* getObject(const PDFName& key) const;
    // The value with an indirect reference followed to its object, or null.
    PDFObject* resolve(const PDFName& key) const;
    // The value as a dictionary (directly or through an indirect reference), or null.
    PDFDictionary* getDictionary(const PDFName& key) const;
    // The value as an array (directly or through an indirect reference), or null.
    PDFArray* getArray(const PDFName& key) const;
    // The value as an integer, or fallback when the key is missing or not an integer.
    long getInteger(const PDFName& key, long fallback = 0) const;

    std::size_t size() const { return entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }

    void writeTo(std::ostream& out) const override;
    // Writes the dictionary with first written as its first entry and the stored entry of the
    // same key left out (a stream's real "/Length").
    void writeWithEntry(std::ostream& out, const PDFName& key, const PDFObject& first) const;

private:
    std::vector<Entry> entries_;
};

} // namespace Keelson
