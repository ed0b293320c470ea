#pragma once

#include "keelson/Export.h"
#include "keelson/PDFRCObject.h"

#include <iosfwd>

namespace Keelson {

// A PDF object: anything that can stand as a value in a dictionary or an array, or as the body
// of an indirect object. Objects are reference counted and held through PDFSmartPtr.
class KEELSON_EXPORT PDFObject : public PDFRCObject {
public:
    ~PDFObject() override;

    // Writes the object in PDF syntax. Output never depends on the process locale.
    virtual void writeTo(std::ostream& out) const = 0;
};

// The null object.
class KEELSON_EXPORT PDFNull : public PDFObject {
public:
    void writeTo(std::ostream& out) const override;
};

// true or false.
class KEELSON_EXPORT PDFBoolean : public PDFObject {
public:
    explicit PDFBoolean(bool value) : value_(value) {}
    bool getValue() const { return value_; }
    void writeTo(std::ostream& out) const override;

private:
    bool value_;
};

// An integer number.
class KEELSON_EXPORT PDFInteger : public PDFObject {
public:
    explicit PDFInteger(long value) : value_(value) {}
    long getValue() const { return value_; }
    void setValue(long value) { value_ = value; }
    void writeTo(std::ostream& out) const override;

private:
    long value_;
};

// A real number, written in the shortest fixed-point form that reads back as the same value
// (as a float when the number came from one: 841.89f is written 841.89). Values that are not
// finite are written as 0, since PDF has no notation for them.
class KEELSON_EXPORT PDFReal : public PDFObject {
public:
    explicit PDFReal(double value) : value_(value) {}
    static PDFReal* fromFloat(float value);
    double getValue() const { return value_; }
    void writeTo(std::ostream& out) const override;

private:
    double value_;
    bool singlePrecision_ = false;
};

} // namespace Keelson
