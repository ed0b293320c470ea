/*
 * Covers the object model: reference counting in PDFSmartPtr, and how names, numbers, arrays,
 * dictionaries and streams serialise through writeTo. It also checks how a page's /Contents grows
 * from one reference into an array, and how PageResources hands out font names and rejects objects
 * of another document. Stream content shared with a PDFMemStream is checked to keep the bytes of
 * that moment. written serialises any object to a string, and Tracked sets a flag in its
 * destructor so tests can see exactly when the last reference goes.
 */
#include "keelson/PDFArray.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFMemStream.h"
#include "keelson/PDFName.h"
#include "keelson/PDFSmartPtr.h"
#include "keelson/PDFStream.h"
#include "keelson/PageResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Keelson;

namespace {

// An object that reports its destruction.
class Tracked : public PDFNull {
public:
    // Only a reference is stored, so the flag must outlive the object.
    explicit Tracked(bool& destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

std::string written(const PDFObject& object) {
    std::ostringstream out;
    object.writeTo(out);
    return out.str();
}

} // namespace

TEST(PDFSmartPtr, CountsReferencesAndDeletesWithTheLast) {
    bool destroyed = false;
    auto* object = new Tracked(destroyed);
    {
        PDFSmartPtr<PDFObject> first(object);
        EXPECT_EQ(object->getRefCount(), 1);
        {
            PDFSmartPtr<PDFObject> second = first;
            EXPECT_EQ(object->getRefCount(), 2);
            PDFSmartPtr<PDFObject> third;
            third = second;
            // Assigning the object a pointer already holds must not count it twice, so the count
            // stays at 3.
            third = second; // same object: no change
            EXPECT_EQ(object->getRefCount(), 3);
            // reset drops the count to 2; leaving the scope then releases second, leaving 1.
            third.reset();
            EXPECT_FALSE(third);
            EXPECT_EQ(third.get(), nullptr);
        }
        EXPECT_EQ(object->getRefCount(), 1);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(PDFSmartPtr, MoveTransfersWithoutCounting) {
    bool destroyed = false;
    PDFSmartPtr<PDFObject> source(new Tracked(destroyed));
    // The move hands over the reference, so the count stays 1. Assigning an empty pointer releases
    // that last reference and destroys the object.
    PDFSmartPtr<PDFObject> target(std::move(source));
    EXPECT_EQ(target->getRefCount(), 1);
    target = PDFSmartPtr<PDFObject>();
    EXPECT_TRUE(destroyed);
}

TEST(PDFName, KeepsItsSlashAndEscapesWhatANameCannotHold) {
    struct Case {
        const char* given;
        const char* name;
        const char* bytes;
    };
    // The cases are: the text given, the stored name, and the written bytes. A missing slash is
    // added. A space, '#', parentheses and a byte outside printable ASCII are written as '#' plus
    // two hex digits; '#' itself becomes #23.
    const std::vector<Case> cases = {
        {"/F1", "/F1", "/F1"},      {"Resources", "/Resources", "/Resources"},
        {"/A B", "/A B", "/A#20B"}, {"/x#(y)", "/x#(y)", "/x#23#28y#29"},
        {"/\xE9", "/\xE9", "/#E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        PDFName name(c.given);
        EXPECT_EQ(name.getName(), c.name);
        EXPECT_EQ(written(name), c.bytes);
    }
    PDFName assigned;
    assigned = PDFName("/Length");
    EXPECT_EQ(assigned.getName(), "/Length");
}

TEST(PDFDictionary, SetsReplacesAndWritesEntriesInOrder) {
    PDFDictionary dictionary;
    dictionary.setValue("/Length", 10);
    dictionary.setName("/Type", "/XObject");
    dictionary.setReal("/Scale", 0.25);
    // Replacing a value keeps the key's original position, so /Length is still written first.
    dictionary.setValue("/Length", 6); // replaced in place
    EXPECT_EQ(dictionary.getInteger("/Length"), 6);
    // The second argument is returned when the key is absent.
    EXPECT_EQ(dictionary.getInteger("/Missing", -7), -7);
    EXPECT_EQ(written(dictionary), "<< /Length 6 /Type /XObject /Scale 0.25 >>");
    EXPECT_TRUE(dictionary.removeKey("/Type"));
    EXPECT_FALSE(dictionary.removeKey("/Type"));
    // Setting null removes the entry, as the output below shows.
    dictionary.setObject("/Scale", nullptr);
    EXPECT_EQ(written(dictionary), "<< /Length 6 >>");
}

TEST(PDFObjects, NumbersAreWrittenWithoutExponentOrLocale) {
    // Reals are written in plain decimal, with no exponent for 1e-7 or 1e21 and no fraction for
    // 612. Negative zero is written as "0". fromFloat gives "841.89" rather than the longer digits
    // of the float widened to double.
    EXPECT_EQ(written(PDFInteger(-42)), "-42");
    EXPECT_EQ(written(PDFReal(612)), "612");
    EXPECT_EQ(written(PDFReal(1e-7)), "0.0000001");
    EXPECT_EQ(written(PDFReal(1e21)), "1000000000000000000000");
    EXPECT_EQ(written(PDFReal(-0.0)), "0");
    EXPECT_EQ(written(*PDFSmartPtr<PDFReal>(PDFReal::fromFloat(841.89f))), "841.89");
    PDFArray array;
    array.addInteger(1);
    // A null element is kept in the array and written as "null".
    array.add(nullptr);
    array.add(new PDFBoolean(true));
    EXPECT_EQ(written(array), "[1 null true]");
}

TEST(PDFStream, WritesItsRealLength) {
    PDFSmartPtr<PDFStream> stream(new PDFStream(new PDFDictionary));
    // The stored /Length 99 is not trusted: writing puts the real content length, 7, and keeps the
    // other entries. The expected string is given 55 bytes explicitly because the content holds a
    // null byte.
    stream->getParam()->setValue("/Length", 99);
    stream->getParam()->setName("/Subtype", "/Form");
    const char bytes[] = "abc\0def";
    stream->setContent(bytes, 7);
    EXPECT_EQ(stream->getContentLength(), 7);
    EXPECT_EQ(written(*stream),
              std::string("<< /Length 7 /Subtype /Form >>\nstream\nabc\0def\nendstream", 55));
}

TEST(PDFPage, ContentsBecomeAnArrayFromTheSecondStream) {
    PDFDocument document;
    PDFPage* page = document.createPage(Rectangle(0, 0, 100, 100));
    auto first = document.addObject(new PDFStream);
    auto second = document.addObject(new PDFStream);
    // A null content is refused and reported as false.
    EXPECT_FALSE(page->addPDFContent(nullptr));
    EXPECT_TRUE(page->addPDFContent(first.get()));
    // The first stream becomes /Contents directly; a second one turns the entry into an array of
    // references, in the order added.
    EXPECT_EQ(page->getObject("/Contents"), first.get());
    EXPECT_TRUE(page->addPDFContent(second.get()));
    PDFArray* contents = page->getArray("/Contents");
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(written(*contents), "[4 0 R 5 0 R]");
}

TEST(PageResources, HandsOutFontNamesAndReusesThemForTheSameFont) {
    PDFDocument document;
    auto helvetica = document.addObject(new PDFDictionary);
    auto times = document.addObject(new PDFDictionary);
    PDFSmartPtr<PageResources> resources(new PageResources(&document));
    // Names are the prefix plus a counter starting at 1; asking again for the same object returns
    // its existing name.
    EXPECT_EQ(resources->addFont("/F", helvetica.get()).getName(), "/F1");
    EXPECT_EQ(resources->addFont("/F", times.get()).getName(), "/F2");
    EXPECT_EQ(resources->addFont("/F", helvetica.get()).getName(), "/F1");
    // The /Font subdictionary is created by the first addFont, and each entry is an indirect
    // reference.
    EXPECT_EQ(written(*resources->getResources()), "<< /Font << /F1 3 0 R /F2 4 0 R >> >>");

    // A second manager of the same dictionary sees the names already given.
    auto courier = document.addObject(new PDFDictionary);
    // A manager built over an existing dictionary reads the names already in it. times keeps /F2,
    // courier gets the next free number, and null is refused.
    PDFSmartPtr<PageResources> again(new PageResources(&document, resources->getResources()));
    EXPECT_EQ(again->addFont("/F", times.get()).getName(), "/F2");
    EXPECT_EQ(again->addFont("/F", courier.get()).getName(), "/F3");
    EXPECT_THROW(again->addFont("/F", nullptr), std::invalid_argument);
}

TEST(PageResources, RefusesAFontOfAnotherDocument) {
    PDFDocument document;
    PDFDocument other;
    document.addObject(new PDFDictionary);
    auto own = document.addObject(new PDFDictionary);
    // The same object number in both documents: the number alone would name this document's
    // own font.
    other.addObject(new PDFDictionary);
    auto foreign = other.addObject(new PDFDictionary);
    // Matching numbers ensure the check below tells documents apart, not object numbers.
    ASSERT_EQ(foreign->getObjectNumber(), own->getObjectNumber());

    PDFSmartPtr<PageResources> resources(new PageResources(&document));
    // The foreign font is rejected before any /Font dictionary is created. It is still rejected
    // after a valid font is added, and only the own font is written.
    EXPECT_THROW(resources->addFont("/F", foreign.get()), std::invalid_argument);
    EXPECT_EQ(resources->getResources()->getDictionary("/Font"), nullptr);
    EXPECT_EQ(resources->addFont("/F", own.get()).getName(), "/F1");
    EXPECT_THROW(resources->addFont("/F", foreign.get()), std::invalid_argument);
    EXPECT_EQ(written(*resources->getResources()), "<< /Font << /F1 4 0 R >> >>");
}

TEST(PDFStream, ContentSharedWithAMemoryStreamKeepsTheBytesOfThatMoment) {
    PDFSmartPtr<PDFStream> stream(new PDFStream(new PDFDictionary));
    // 4-byte blocks make "first part" span several blocks.
    auto memory = std::make_unique<PDFMemStream>(nullptr, 4, false);
    *memory << "first ";
    *memory << "part";
    stream->setContent("<", 1);
    // The bytes present now are shared. The later " written later" is not included, and destroying
    // the memory stream does not lose them: 1 + 10 = 11 bytes.
    stream->appendContent(*memory);
    *memory << " written later";
    EXPECT_EQ(stream->getContentLength(), 11);
    memory.reset();
    EXPECT_EQ(written(*stream), "<< /Length 11 >>\nstream\n<first part\nendstream");
    // Copied bytes go after the shared ones; reading the content keeps everything in order.
    stream->appendContent(">", 1);
    EXPECT_EQ(stream->getContent(), "<first part>");
    EXPECT_EQ(stream->getContentLength(), 12);
    EXPECT_EQ(written(*stream), "<< /Length 12 >>\nstream\n<first part>\nendstream");
}

TEST(PDFStream, SettingTheContentDropsWhatWasShared) {
    struct Case {
        const char* what;
        void (*set)(PDFStream&);
        std::string content;
    };
    // Each way of setting content replaces both shared appends. Null data with length 5 gives
    // empty content.
    const Case cases[] = {
        {"bytes", [](PDFStream& s) { s.setContent("new", 3); }, "new"},
        {"a string", [](PDFStream& s) { s.setContent(std::string("str\0ing", 7)); },
         std::string("str\0ing", 7)},
        {"nothing", [](PDFStream& s) { s.setContent(nullptr, 5); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PDFMemStream memory;
        memory << "shared bytes";
        PDFSmartPtr<PDFStream> stream(new PDFStream);
        stream->appendContent(memory);
        stream->appendContent(memory);
        // Appending the same memory stream twice counts its 12 bytes twice: 24.
        EXPECT_EQ(stream->getContentLength(), 24);
        c.set(*stream);
        EXPECT_EQ(stream->getContentLength(), static_cast<long>(c.content.size()));
        EXPECT_EQ(stream->getContent(), c.content);
    }
}
