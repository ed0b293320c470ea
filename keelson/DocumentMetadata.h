#pragma once

#include "keelson/DocumentInfo.h"

#include <ctime>
#include <string>

namespace Keelson {

class PDFDictionary;
class PDFString;

namespace detail {

// A text string of a document: PDFDocEncoding when the text is printable ASCII, else UTF-16
// big-endian with its byte-order mark, in hexadecimal form.
PDFString* textString(const std::string& utf8);
// "D:YYYYMMDDHHmmSSZ" and "YYYY-MM-DDTHH:mm:SSZ", in UTC.
std::string pdfDate(std::time_t time);
std::string xmpDate(std::time_t time);
// Fills the document information dictionary (its old entries are removed).
void fillInfoDictionary(PDFDictionary& info, const DocumentInfo& values);
// The XMP packet of the same values.
std::string xmpPacket(const DocumentInfo& values);

} // namespace detail
} // namespace Keelson
