/*
 * Keeps dictionary entries as a vector of key and object pairs in insertion order and finds keys
 * by a linear scan. The typed readers resolve one indirect reference first, so a value stored
 * inline or as a reference reads the same. The setters take over the object they are given.
 * writeWithEntry lets a caller put one key first, with a value that is not stored in the
 * dictionary.
 */
#include "keelson/PDFDictionary.h"

#include "keelson/PDFArray.h"
#include "keelson/PDFIndirect.h"

#include <algorithm>
#include <ostream>

namespace Keelson {

namespace {

PDFObject* followReference(PDFObject* object) {
    // Anything that is not a reference, null included, comes back unchanged.
    if (auto* reference = dynamic_cast<PDFIndirect*>(object))
        return reference->getObject();
    return object;
}

} // namespace

void PDFDictionary::setValue(const PDFName& key, long value) {
    setObject(key, new PDFInteger(value));
}

void PDFDictionary::setName(const PDFName& key, const PDFName& value) {
    setObject(key, new PDFName(value));
}

void PDFDictionary::setReal(const PDFName& key, double value) {
    setObject(key, new PDFReal(value));
}

void PDFDictionary::setObject(const PDFName& key, PDFObject* object) {
    // Setting null removes the key, so a caller can clear an entry with a conditional value, as
    // setInfo does with /Lang.
    if (!object) {
        removeKey(key);
        return;
    }
    // Ownership is taken before the search, so the object is held on every path out of this
    // method.
    PDFSmartPtr<PDFObject> held(object);
    for (auto& entry : entries_) {
        // An existing key keeps its position and only its value changes; a new key goes at the
        // end.
        if (entry.first == key) {
            entry.second = std::move(held);
            return;
        }
    }
    entries_.emplace_back(key, std::move(held));
}

bool PDFDictionary::removeKey(const PDFName& key) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return entry.first == key; });
    if (found == entries_.end())
        return false;
    entries_.erase(found);
    return true;
}

PDFObject* PDFDictionary::getObject(const PDFName& key) const {
    for (const auto& entry : entries_) {
        if (entry.first == key)
            return entry.second.get();
    }
    return nullptr;
}

PDFObject* PDFDictionary::resolve(const PDFName& key) const {
    return followReference(getObject(key));
}

PDFDictionary* PDFDictionary::getDictionary(const PDFName& key) const {
    return dynamic_cast<PDFDictionary*>(resolve(key));
}

PDFArray* PDFDictionary::getArray(const PDFName& key) const {
    return dynamic_cast<PDFArray*>(resolve(key));
}

long PDFDictionary::getInteger(const PDFName& key, long fallback) const {
    // A missing key, or a value that is not an integer (a real, say), gives the fallback.
    if (auto* number = dynamic_cast<PDFInteger*>(resolve(key)))
        return number->getValue();
    return fallback;
}

namespace {

void writeEntry(std::ostream& out, const PDFName& key, const PDFObject& value) {
    out.put(' ');
    key.writeTo(out);
    out.put(' ');
    value.writeTo(out);
}

} // namespace

void PDFDictionary::writeTo(std::ostream& out) const {
    // Example: the entries /Type /Page and /Count 2 are written as << /Type /Page /Count 2 >>.
    out << "<<";
    for (const auto& [key, value] : entries_)
        writeEntry(out, key, *value);
    out << " >>";
}

void PDFDictionary::writeWithEntry(std::ostream& out, const PDFName& firstKey,
                                   const PDFObject& first) const {
    out << "<<";
    writeEntry(out, firstKey, first);
    for (const auto& [key, value] : entries_) {
        // An entry stored under firstKey is skipped, so the given value replaces it rather than
        // appearing twice.
        if (!(key == firstKey))
            writeEntry(out, key, *value);
    }
    out << " >>";
}

} // namespace Keelson
