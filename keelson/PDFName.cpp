/*
 * Holds a PDF name with a leading slash and writes it with '#' and two hex digits for each byte
 * outside printable ASCII and for each delimiter or '#'.
 */
#include "keelson/PDFName.h"

#include <ostream>

namespace Keelson {

namespace {

bool isDelimiter(unsigned char c) {
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
    case '#':
        return true;
    default:
        return false;
    }
}

// A slash is added only when missing, so "/Type" and "Type" give the same name, and an empty or
// null name becomes "/".
std::string withSlash(std::string name) {
    if (name.empty() || name.front() != '/')
        name.insert(name.begin(), '/');
    return name;
}

} // namespace

PDFName::PDFName(const char* name) : name_(withSlash(name ? name : "")) {}

PDFName::PDFName(const std::string& name) : name_(withSlash(name)) {}

void PDFName::writeTo(std::ostream& out) const {
    static const char hex[] = "0123456789ABCDEF";
    out.put('/');
    for (std::size_t i = 1; i < name_.size(); ++i) {
        auto c = static_cast<unsigned char>(name_[i]);
        if (c < 0x21 || c > 0x7E || isDelimiter(c)) {
            out.put('#');
            out.put(hex[c >> 4]);
            out.put(hex[c & 0x0F]);
        } else {
            out.put(static_cast<char>(c));
        }
    }
}

} // namespace Keelson
