/*
 * Runs the built converter programs end to end on PDFs drawn with the DrawnPdf helpers, then
 * checks the written files and what each program printed on stderr. convertCatchingErrors wraps a
 * program in a shell script that sends stderr to a file, so the harness's convert call works
 * unchanged and the messages can be read afterwards. The tests cover column reading order, a page
 * holding only an image, characters Shift-JIS cannot write, and vertical Japanese columns.
 */
#include "converter_harness.h"
#include "drawn_pdf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace TestFixtures;
using namespace TestSupport;
using namespace DrawnPdf;

namespace {

// Runs a converter with its stderr caught in a file: a script that hands the converter's own
// path (its name decides the format) the fields the harness passes.
struct CaughtRun {
    ExitStatus status;
    std::string errors;
};

CaughtRun convertCatchingErrors(const ConverterHarness& h, const std::string& programName,
                                const std::string& source, const std::string& output) {
    // The script and stderr file are named after the program, so several programs run in one
    // harness keep separate files.
    const std::string script = h.file(programName + ".sh");
    const std::string errors = h.file(programName + ".stderr");
    // exec replaces the shell, so the exit status seen is the converter's own. The paths are
    // single-quoted, so they must not contain a single quote.
    writeFile(script, "#!/bin/sh\nexec '" + ConverterHarness::program(programName) +
                          "' \"$@\" 2>'" + errors + "'\n");
    ::chmod(script.c_str(), 0755);
    CaughtRun run;
    // The script is passed where a converter program would go; it forwards all the arguments the
    // harness supplies.
    run.status = h.convert(script, source, output);
    run.errors = readFile(errors);
    return run;
}

TEST(TextOutputProgramTest, ColumnsAreWrittenOneAfterTheOther) {
    ConverterHarness h;
    h.storeTextEncoding(5); // UTF-8
    Page page;
    page.content = latin(150, 740, 16, "Two columns");
    for (int k = 1; k <= 5; ++k) {
        // Lines step 14 points down, from y=686 for k=1 to y=630 for k=5. Left and right lines
        // share each baseline, at x=50 and x=320.
        const double y = 700 - 14 * k;
        page.content += latin(50, y, 10, "Left column line " + std::to_string(k) + " of the text");
        page.content +=
            latin(320, y, 10, "Right column line " + std::to_string(k) + " of the text");
    }
    const std::string source = h.file("columns.pdf");
    writeFile(source, makePdf({page}));
    const std::string output = h.file("columns.txt");
    const CaughtRun run = convertCatchingErrors(h, "Outtxt.exe", source, output);
    ASSERT_TRUE(run.status.exited);
    ASSERT_EQ(run.status.code, 0) << run.errors;
    // The title comes first, then all five left lines before any right line, each ending in CRLF.
    std::string expected = "Two columns\r\n";
    for (const char* side : {"Left", "Right"}) {
        for (int k = 1; k <= 5; ++k) {
            expected +=
                std::string(side) + " column line " + std::to_string(k) + " of the text\r\n";
        }
    }
    EXPECT_EQ(readFile(output), expected);
    // A clean run prints nothing on stderr.
    EXPECT_EQ(run.errors, "");
}

TEST(TextOutputProgramTest, APageWithoutTextIsWrittenEmptyAndNamedOnStderr) {
    ConverterHarness h;
    h.storeTextEncoding(5);
    Page first, scan, last;
    first.content = latin(72, 700, 12, "First page");
    // The middle page has no text, only a one-pixel, three-byte image stretched over the full 612
    // by 792 page.
    scan.imageWidth = 1;
    scan.imageHeight = 1;
    scan.imageData = std::string(3, '\x80');
    scan.content = "q 612 0 0 792 0 0 cm /Im1 Do Q\n";
    last.content = latin(72, 700, 12, "Third page");
    const std::string source = h.file("scan.pdf");
    writeFile(source, makePdf({first, scan, last}));
    // The same source goes through each program. Each must exit with 0 and name only page 2 on
    // stderr.
    for (const char* program : {"Outtxt.exe", "Outdoc.exe", "Outxls.exe"}) {
        SCOPED_TRACE(program);
        const std::string output = h.file(std::string(program) + ".out");
        const CaughtRun run = convertCatchingErrors(h, program, source, output);
        ASSERT_TRUE(run.status.exited);
        EXPECT_EQ(run.status.code, 0);
        EXPECT_NE(run.errors.find("page 2 has no text layer"), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("page 1 "), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("page 3 "), std::string::npos) << run.errors;
        if (std::string(program) == "Outtxt.exe") {
            // The empty page still adds its line break, so two blank lines separate the first and
            // third pages' text.
            EXPECT_EQ(readFile(output), "First page\r\n\r\n\r\nThird page\r\n");
        }
        if (std::string(program) == "Outdoc.exe") {
            // Three pages, the scan's without its picture.
            const std::string rtf = readFile(output);
            int pages = 0;
            // Counts section breaks by searching again one past each match; three means the empty
            // page kept its own section.
            for (auto at = rtf.find("\\sbkpage"); at != std::string::npos;
                 at = rtf.find("\\sbkpage", at + 1)) {
                ++pages;
            }
            EXPECT_EQ(pages, 3);
            // No picture group may appear in the RTF, so the scanned image is not carried over.
            EXPECT_EQ(rtf.find("\\pict"), std::string::npos);
        }
    }
}

TEST(TextOutputProgramTest, CharactersShiftJisLacksAreListedOnStderr) {
    ConverterHarness h;
    // No encoding is stored here, and the expected output below is Shift-JIS bytes.
    Page page;
    page.content = japanese(72, 700, 12, u"日本と한국");
    const std::string source = h.file("korean.pdf");
    writeFile(source, makePdf({page}));
    const std::string output = h.file("korean.txt");
    const CaughtRun run = convertCatchingErrors(h, "Outtxt.exe", source, output);
    ASSERT_TRUE(run.status.exited);
    EXPECT_EQ(run.status.code, 0);
    // The kanji and kana are written as code page 932 bytes, and each Korean syllable as one '?'.
    EXPECT_EQ(readFile(output), "\x93\xFA\x96\x7B\x82\xC6??\r\n");
    EXPECT_NE(run.errors.find("page 1: U+D55C"), std::string::npos) << run.errors;
    // Both Korean syllables are reported, each tagged with page 1.
    EXPECT_NE(run.errors.find("page 1: U+AD6D"), std::string::npos) << run.errors;
}

TEST(TextOutputProgramTest, VerticalTextIsWrittenColumnByColumnInItsPlainCharacters) {
    // Columns set top to bottom and read from the right; the font reports brackets and
    // punctuation as their vertical forms, which Shift-JIS lacks.
    ConverterHarness h;
    Page page;
    // The three columns start at y=700 and stand at x=500, 480 and 460. The one with the largest x
    // must come out first.
    page.content = japaneseColumn(500, 700, 12, u"\uFE3B１\uFE3C縦書き\uFE12") +
                   japaneseColumn(480, 700, 12, u"\uFE35注\uFE36右から\uFE11") +
                   japaneseColumn(460, 700, 12, u"左へ読む");
    const std::string source = h.file("vertical.pdf");
    writeFile(source, makePdf({page}));
    const std::string output = h.file("vertical.txt");
    const CaughtRun run = convertCatchingErrors(h, "Outtxt.exe", source, output);
    ASSERT_TRUE(run.status.exited);
    ASSERT_EQ(run.status.code, 0) << run.errors;
    // Each column becomes one CRLF-ended line, with the vertical forms replaced by the ordinary
    // characters shown in the trailing comments.
    EXPECT_EQ(readFile(output),
              "\x81\x79\x82\x50\x81\x7A\x8F\x63\x8F\x91\x82\xAB\x81\x42\r\n" // 【１】縦書き。
              "\x81\x69\x92\x8D\x81\x6A\x89\x45\x82\xA9\x82\xE7\x81\x41\r\n" // （注）右から、
              "\x8D\xB6\x82\xD6\x93\xC7\x82\xDE\r\n");                       // 左へ読む
    // stderr stays empty, so no vertical form was reported as missing from Shift-JIS.
    EXPECT_EQ(run.errors, "");
}

} // namespace
