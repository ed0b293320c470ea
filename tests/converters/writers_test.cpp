/*
 * Unit tests for the text and RTF writers, driven through their begin, page and end calls on
 * layouts built by pageOf. The text writer returns output as it goes. begin writes a byte order
 * mark for the UTF-16 encodings. Each page's lines end in CRLF, and the page with index 1 opens
 * with an extra CRLF. end returns nothing. The RTF writer returns nothing until end, which
 * produces the whole file. The small helpers build options with one field set and byte strings
 * from integer lists.
 */
#include "document_writer.h"

#include <unicode/unistr.h>

#include <gtest/gtest.h>

using namespace Converter;

namespace {

// A page whose reading order is the given lines, one block each.
Layout::PageLayout pageOf(std::initializer_list<icu::UnicodeString> lines, int index,
                          bool vertical = false) {
    Layout::PageLayout page;
    page.index = index;
    page.vertical = vertical;
    // hasTextLayer is true only when lines are given, so pageOf({}, n) models a page without text.
    page.hasTextLayer = lines.size() > 0;
    for (const icu::UnicodeString& text : lines) {
        Layout::TextLine line;
        line.runs.push_back(Layout::TextRun{
            std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length())), {}, 0});
        Layout::Paragraph paragraph;
        paragraph.lines.push_back(line);
        Layout::TextBlock block;
        block.paragraphs.push_back(paragraph);
        // The flow item's index is read before push_back, so it equals the index the new block is
        // about to get.
        page.readingOrder.push_back(
            Layout::FlowItem{Layout::FlowItem::Kind::Block, static_cast<int>(page.blocks.size())});
        page.blocks.push_back(block);
    }
    return page;
}

ConverterOptions optionsWith(TextEncoding encoding) {
    ConverterOptions options;
    options.encoding = encoding;
    return options;
}

ConverterOptions verticalOption(bool verticalWriting) {
    ConverterOptions options;
    options.verticalWriting = verticalWriting;
    return options;
}

// Lets byte expectations mix character literals with values like 0x93 without string escapes.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

TEST(TextWriterTest, EncodingsByteForByte) {
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::string bom;
        std::string first;  // page 0: "A日", ""
        std::string second; // page 1: "한"
    };
    // In every encoding, the empty second line still ends with CRLF and the page with index 1
    // opens with CRLF. Only Shift-JIS turns the Korean syllable into '?'.
    const std::vector<Case> cases = {
        {"Shift-JIS", TextEncoding::ShiftJis, "", bytes({'A', 0x93, 0xFA, '\r', '\n', '\r', '\n'}),
         bytes({'\r', '\n', '?', '\r', '\n'})},
        {"UTF-8", TextEncoding::Utf8, "", bytes({'A', 0xE6, 0x97, 0xA5, '\r', '\n', '\r', '\n'}),
         bytes({'\r', '\n', 0xED, 0x95, 0x9C, '\r', '\n'})},
        {"UTF-16BE", TextEncoding::Utf16BigEndian, bytes({0xFE, 0xFF}),
         bytes({0, 'A', 0x65, 0xE5, 0, '\r', 0, '\n', 0, '\r', 0, '\n'}),
         bytes({0, '\r', 0, '\n', 0xD5, 0x5C, 0, '\r', 0, '\n'})},
        {"UTF-16LE", TextEncoding::Utf16LittleEndian, bytes({0xFF, 0xFE}),
         bytes({'A', 0, 0xE5, 0x65, '\r', 0, '\n', 0, '\r', 0, '\n', 0}),
         bytes({'\r', 0, '\n', 0, 0x5C, 0xD5, '\r', 0, '\n', 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No report callback is given, so replacements here are not reported anywhere.
        const auto writer = makeTextWriter(optionsWith(c.encoding), nullptr);
        EXPECT_EQ(writer->begin(), c.bom);
        EXPECT_EQ(writer->page(pageOf({u"A日", u""}, 0)), c.first);
        EXPECT_EQ(writer->page(pageOf({u"한"}, 1)), c.second);
        // end adds nothing in any text encoding.
        EXPECT_EQ(writer->end(), "");
    }
}

TEST(TextWriterTest, ShiftJisUsesWindowsCodePage932) {
    // Characters only the Windows form of Shift-JIS has: NEC circled digit, IBM extension, and
    // the full-width tilde that Windows maps from U+FF5E.
    const auto writer = makeTextWriter(optionsWith(TextEncoding::ShiftJis), nullptr);
    EXPECT_EQ(writer->page(pageOf({u"①髙～"}, 0)),
              bytes({0x87, 0x40, 0xFB, 0xFC, 0x81, 0x60, '\r', '\n'}));
}

TEST(RtfWriterTest, EscapesByteForByte) {
    struct Case {
        icu::UnicodeString line;
        std::string rtf;
    };
    const std::vector<Case> cases = {
        {u"plain text", "plain text"},
        {u"a\\b{c}d", "a\\\\b\\{c\\}d"},
        {u"tab\there", "tab\\tab here"},
        {u"bell\u0007gone", "bellgone"},
        {u"é", "\\u233?"},
        {u"日本", "\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b"},
        {u"\uFF21", "\\uc2\\u-223\\'82\\'60"},
        {u"😀", "\\u-10179?\\u-8704?"},
    };
    for (const Case& c : cases) {
        std::string utf8;
        SCOPED_TRACE(c.line.toUTF8String(utf8));
        const auto writer = makeRtfWriter(verticalOption(false));
        writer->begin();
        writer->page(pageOf({c.line}, 0));
        // The font and size controls before the text are the same for every case; only the escaped
        // text varies.
        EXPECT_NE(writer->end().find("{\\loch\\f2\\hich\\f2\\dbch\\f0\\fs21 " + c.rtf + "}\\par\n"),
                  std::string::npos);
    }
}

TEST(RtfWriterTest, DocumentFrameAndSections) {
    // The file opens with a colour table of every page, so it comes whole from end().
    const auto writer = makeRtfWriter(verticalOption(false));
    // begin and page both return empty strings; all the RTF comes from end.
    EXPECT_EQ(writer->begin(), "");
    EXPECT_EQ(writer->page(pageOf({u"one", u"two"}, 0)), "");
    EXPECT_EQ(writer->page(pageOf({}, 1)), "");
    const std::string file = writer->end();
    // rfind with start position 0 can only match at the start, so this checks the file's opening
    // prefix.
    EXPECT_EQ(file.rfind("{\\rtf1\\ansi\\ansicpg932", 0), 0U);
    EXPECT_NE(file.find("\\fcharset128"), std::string::npos);
    EXPECT_NE(file.find("\\uc1"), std::string::npos);
    EXPECT_NE(file.find(" one}\\par\n"), std::string::npos);
    EXPECT_NE(file.find(" two}\\par\n"), std::string::npos);
    // The first and last match coincide, so two pages give exactly one section break.
    EXPECT_EQ(file.find("\\sect\\sectd"), file.rfind("\\sect\\sectd"));
    EXPECT_NE(file.find("\\sect\\sectd"), std::string::npos);
    // The document's closing brace and a newline end the file.
    EXPECT_EQ(file.substr(file.size() - 2), "}\n");
}

TEST(RtfWriterTest, VerticalSectionsOnlyWhenChosenAndThePageIsVertical) {
    struct Case {
        bool option;
        bool pageVertical;
        bool expected;
    };
    // All four combinations are tried; only the case where both the option and the page are
    // vertical may give vertical text flow.
    for (const Case& c : std::vector<Case>{{true, true, true},
                                           {true, false, false},
                                           {false, true, false},
                                           {false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.option << c.pageVertical);
        const auto writer = makeRtfWriter(verticalOption(c.option));
        writer->page(pageOf({u"縦"}, 0, c.pageVertical));
        const std::string file = writer->end();
        EXPECT_EQ(file.find("\\stextflow1") != std::string::npos, c.expected) << file;
    }
}

} // namespace
