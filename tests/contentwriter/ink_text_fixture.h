#pragma once

#include "inkwright26/PDFContents.h"
#include "keelson/Font.h"
#include "keelson/FontDetails.h"
#include "keelson/PDFDocument.h"

#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <utility>

namespace inktext {

// A one-page document of a real object model with the page's content builder, and a way to
// see exactly which bytes one call wrote.
struct PageFixture {
    Keelson::PDFDocument document;
    Keelson::PDFContents contents;

    explicit PageFixture(const Keelson::Rectangle& page = Keelson::Rectangle(0, 0, 612, 792))
        : contents((document.createPage(page), &document), 1, page) {}

    std::string all() const { return contents.getInternalBuffer().toString(); }

    template <typename Call> std::string bytesOf(Call&& call) {
        std::size_t before = all().size();
        std::forward<Call>(call)(contents);
        return all().substr(before);
    }

    std::shared_ptr<Keelson::FontDetails> font(const std::string& name) {
        return Keelson::FontDetails::create(&document, name);
    }
};

inline icu::UnicodeString utf16(const char* utf8) {
    return icu::UnicodeString::fromUTF8(utf8);
}

} // namespace inktext
