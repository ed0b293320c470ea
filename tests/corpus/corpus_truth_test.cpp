// The corpus is only worth its scores if its ground truth is what the PDFs show: every cell
// and sentence is checked against poppler's own text of the page, every number's value against
// its text, and every PDF against qpdf.

#include <corpus.h>
#include <scores.h>

#include "ExpectThrowMsg.h"
#include "TempDir.h"
#include "child_process.h"

#include <gtest/gtest.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

namespace {

using namespace Corpus;

// Writes the whole corpus once for the suite into a shared temporary folder; both are held by
// pointer so SetUpTestSuite can build them and they outlive every test.
class CorpusTruthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TestSupport::TempDir();
        s_files = new std::vector<CorpusFile>(writeCorpus(s_dir->path()));
    }
    static void TearDownTestSuite() {
        // The file list goes before the folder its files were written into.
        delete s_files;
        delete s_dir;
    }

    // poppler's text of one page in content order, blanks removed.
    static std::string pageText(const std::string& pdf, int page) {
        // Every call overwrites the same page.txt in the shared folder, so each result is read
        // before the next call.
        const std::string out = s_dir->file("page.txt");
        const std::string number = std::to_string(page);
        const TestFixtures::ExitStatus status = TestFixtures::runProgram(
            {"pdftotext", "-raw", "-enc", "UTF-8", "-f", number, "-l", number, pdf, out});
        EXPECT_TRUE(status.exited && status.code == 0) << pdf;
        // Blanks are dropped because pdftotext's spacing need not match the ground truth's; cells
        // and sentences are compared without blanks too.
        return withoutBlanks(TestSupport::readFile(out));
    }

    static std::string pdfInfo(const std::string& pdf) {
        const std::string out = s_dir->file("info.txt");
        const TestFixtures::ExitStatus status =
            TestFixtures::runProgram({"sh", "-c", "pdfinfo -f 1 -l 99 \"$0\" > \"$1\"", pdf, out});
        EXPECT_TRUE(status.exited && status.code == 0) << pdf;
        return TestSupport::readFile(out);
    }

    static TestSupport::TempDir* s_dir;
    static std::vector<CorpusFile>* s_files;
};

TestSupport::TempDir* CorpusTruthTest::s_dir = nullptr;
std::vector<CorpusFile>* CorpusTruthTest::s_files = nullptr;

// Text in compatibility form: poppler reports the characters of a vertical font in their
// vertical presentation forms ("︻" for "【"), which fold back to the plain ones here.
std::string compatible(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    const icu::UnicodeString folded = nfkc->normalize(icu::UnicodeString::fromUTF8(utf8), status);
    std::string out;
    folded.toUTF8String(out);
    // A failed normalisation leaves the text unfolded.
    return U_SUCCESS(status) ? out : utf8;
}

// The value a number's text stands for, worked out here independently of the corpus.
double referenceValue(const std::string& text) {
    // Each full-width digit is three UTF-8 bytes, matched before any single-byte case.
    static const std::map<std::string, char> fullWidth = {
        {"０", '0'}, {"１", '1'}, {"２", '2'}, {"３", '3'}, {"４", '4'},
        {"５", '5'}, {"６", '6'}, {"７", '7'}, {"８", '8'}, {"９", '9'}};
    std::string plain;
    bool negative = false;
    bool percent = false;
    // For example, "▲1,500" skips the mark and the comma, leaving "1500" and negative, so -1500;
    // "(500)" sets negative at both brackets, still -500; "12.5%" gives 12.5 divided by 100,
    // 0.125.
    for (std::size_t i = 0; i < text.size();) {
        bool matched = false;
        for (const auto& [wide, digit] : fullWidth) {
            if (text.compare(i, wide.size(), wide) == 0) {
                plain += digit;
                i += wide.size();
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        // △ and ▲ take three bytes in UTF-8 and ¥ two, which the compare lengths and steps follow.
        if (text.compare(i, 3, "△") == 0 || text.compare(i, 3, "▲") == 0) {
            negative = true;
            i += 3;
        } else if (text.compare(i, 2, "¥") == 0) {
            i += 2;
        } else if (text[i] == '(' || text[i] == ')') {
            negative = true;
            ++i;
        } else if (text[i] == '%') {
            percent = true;
            ++i;
        } else if (text[i] == ',') {
            ++i;
        } else if (text.compare(i, 3, "，") == 0) { // full-width comma
            i += 3;
        } else {
            // Any other byte, digits and the decimal point included, passes through; stod then
            // reads the leading number of what was collected and throws if there is none.
            plain += text[i++];
        }
    }
    const double magnitude = std::stod(plain);
    return (negative ? -magnitude : magnitude) / (percent ? 100 : 1);
}

TEST_F(CorpusTruthTest, EveryPdfPassesQpdfCheck) {
    for (const CorpusFile& file : *s_files) {
        // qpdf --check exits nonzero on a damaged file; its report is discarded through sh.
        const TestFixtures::ExitStatus status =
            TestFixtures::runProgram({"sh", "-c", "qpdf --check \"$0\" > /dev/null", file.pdfPath});
        EXPECT_TRUE(status.exited && status.code == 0) << file.pdfPath;
    }
}

TEST_F(CorpusTruthTest, TheCorpusHoldsEveryKindOfPage) {
    std::map<std::string, int> kinds;
    int tables = 0;
    int mergedCells = 0;
    int unruled = 0;
    for (const CorpusFile& file : *s_files) {
        for (const TruthPage& page : file.truth.pages) {
            ++kinds[page.kind];
            for (const TruthTable& table : page.tables) {
                ++tables;
                unruled += table.ruled ? 0 : 1;
                for (const TruthCell& cell : table.cells) {
                    mergedCells += cell.rowSpan > 1 || cell.columnSpan > 1 ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GE(kinds["tables"], 4);
    EXPECT_EQ(kinds["article"], 1);
    EXPECT_EQ(kinds["vertical"], 2);
    EXPECT_EQ(kinds["diagram"], 1);
    EXPECT_GE(unruled, 2);
    EXPECT_GE(mergedCells, 6);
    EXPECT_GE(tables, 6);
}

TEST_F(CorpusTruthTest, PageSizesAndRotationAreThoseOfThePdf) {
    for (const CorpusFile& file : *s_files) {
        const std::string info = pdfInfo(file.pdfPath);
        for (const TruthPage& page : file.truth.pages) {
            SCOPED_TRACE(file.pdfPath + " page " + std::to_string(page.number));
            // pdfinfo reports the media box as stored; a turned page shows it exchanged.
            const bool turned = page.rotate == 90 || page.rotate == 270;
            const std::string number = std::to_string(page.number);
            std::smatch size;
            // The page number must be followed by " size:", so page 1 does not match the line of
            // page 11.
            ASSERT_TRUE(std::regex_search(
                info, size, std::regex("Page +" + number + " size: +([0-9.]+) x ([0-9.]+) pts")))
                << info;
            EXPECT_NEAR(std::stod(size[1]), turned ? page.height : page.width, 0.01);
            EXPECT_NEAR(std::stod(size[2]), turned ? page.width : page.height, 0.01);
            std::smatch rotation;
            ASSERT_TRUE(std::regex_search(info, rotation,
                                          std::regex("Page +" + number + " rot: +([0-9]+)")))
                << info;
            EXPECT_EQ(std::stoi(rotation[1]), page.rotate);
        }
    }
    // The first file must be tables.pdf; its third page has a landscape media box, and its fourth,
    // turned by 90 degrees, has the landscape size it is shown at as its truth size.
    const TruthDocument& tables = s_files->at(0).truth;
    ASSERT_EQ(tables.file, "tables.pdf");
    EXPECT_GT(tables.pages.at(2).width, tables.pages.at(2).height); // landscape media box
    EXPECT_EQ(tables.pages.at(3).rotate, 90);
    EXPECT_GT(tables.pages.at(3).width, tables.pages.at(3).height); // shown as landscape
}

TEST_F(CorpusTruthTest, EveryCellAndSentenceIsOnItsPage) {
    for (const CorpusFile& file : *s_files) {
        for (const TruthPage& page : file.truth.pages) {
            const std::string text = pageText(file.pdfPath, page.number);
            for (const TruthTable& table : page.tables) {
                for (const TruthCell& cell : table.cells) {
                    // A cell may appear anywhere on its page, in any order; cells are matched
                    // unfolded.
                    EXPECT_NE(text.find(withoutBlanks(cell.text)), std::string::npos)
                        << file.pdfPath << " page " << page.number << ": " << cell.text;
                }
            }
            const std::string folded = compatible(text);
            std::size_t from = 0;
            for (const std::string& sentence : page.sentences) {
                // Sentences must appear in order: each search starts where the previous sentence
                // was found, and a missing one leaves the start unchanged so later sentences are
                // still checked.
                const std::size_t at = folded.find(compatible(withoutBlanks(sentence)), from);
                EXPECT_NE(at, std::string::npos) << file.pdfPath << ": " << sentence;
                from = at == std::string::npos ? from : at;
            }
        }
    }
}

// Faux bold is the same text shown twice, a fraction of a point apart: the quotation's header
// cell "品名" (UTF-16 54C1 540D) is shown twice on its page, once on the one other page that
// has it.
TEST_F(CorpusTruthTest, FauxBoldTextIsShownTwice) {
    const std::string& pdf = s_files->at(0).pdfPath;
    auto showings = [&](int page) {
        const std::string out = s_dir->file("page" + std::to_string(page) + ".pdf");
        const std::string number = std::to_string(page);
        const TestFixtures::ExitStatus status = TestFixtures::runProgram(
            {"qpdf", "--qdf", "--object-streams=disable", pdf, "--pages", pdf, number, "--", out});
        EXPECT_TRUE(status.exited && status.code == 0);
        const std::string bytes = TestSupport::readFile(out);
        int count = 0;
        // Searching again from one past each find counts every showing.
        for (std::size_t at = bytes.find("<54c1540d> Tj"); at != std::string::npos;
             at = bytes.find("<54c1540d> Tj", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(showings(1), 2);
    EXPECT_EQ(showings(4), 1);
}

TEST_F(CorpusTruthTest, NumberValuesAgreeWithTheirText) {
    int numbers = 0;
    for (const CorpusFile& file : *s_files) {
        for (const TruthPage& page : file.truth.pages) {
            for (const TruthTable& table : page.tables) {
                for (const TruthCell& cell : table.cells) {
                    if (cell.numeric) {
                        ++numbers;
                        // The tolerance allows for rounding in divisions such as 12.5 / 100 while
                        // still catching any wrong digit.
                        EXPECT_NEAR(cell.value, referenceValue(cell.text), 1e-9) << cell.text;
                    }
                }
            }
        }
    }
    // Requires at least 80 numeric cells, so the check cannot pass on a nearly empty corpus.
    EXPECT_GE(numbers, 80);
}

TEST_F(CorpusTruthTest, TheGroundTruthBesideEachPdfReadsBackTheSame) {
    for (const CorpusFile& file : *s_files) {
        // The truth file must lie where truthPathFor puts it beside the PDF.
        EXPECT_EQ(file.truthPath, truthPathFor(file.pdfPath));
        // Comparing the JSON forms checks that reading the written file back loses or changes
        // nothing.
        EXPECT_EQ(truthToJson(readTruth(file.truthPath)), truthToJson(file.truth));
    }
    // Reading the folder again must find the same number of files.
    const std::vector<CorpusFile> again = readCorpus(s_dir->path());
    EXPECT_EQ(again.size(), s_files->size());
}

TEST(CorpusTruthFileTest, BadGroundTruthIsAnErrorNamingTheFile) {
    TestSupport::TempDir dir;
    const std::string path = dir.file("broken.json");
    // A page with only its number lacks the other fields, so reading must fail with a message
    // naming the file.
    TestSupport::writeFile(path, "{\"file\": \"x.pdf\", \"pages\": [{\"number\": 1}]}");
    EXPECT_THROW_CONTAINING(readTruth(path), std::runtime_error, path);
    EXPECT_THROW(readTruth(dir.file("missing.json")), std::runtime_error);
    // A folder holding the broken file also fails to read as a corpus.
    EXPECT_THROW(readCorpus(dir.path()), std::runtime_error);
}

} // namespace
