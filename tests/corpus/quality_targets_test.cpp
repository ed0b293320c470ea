// The converters' quality targets on the ground-truth corpus: cell accuracy at least 0.95 and
// reading order at least 0.98, for the workbook, text and Word converters. Run as real processes
// with a hive of their own, scored like corpus-score does; the Word files are read as LibreOffice
// Writer opens them.

#include "converter_harness.h"

#include <corpus.h>
#include <scores.h>
#include <tool_run.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Corpus;

// Fixture for the quality tests. Each test gets its own harness, a corpus folder inside it, and
// the corpus documents written there together with their ground truth.
class QualityTargetsTest : public ::testing::Test {
protected:
    // The read option and text encoding are stored in the harness's own settings before the corpus
    // is written, so every converter run in a test starts from the same settings.
    void SetUp() override {
        m_harness.storeReadOption("");
        m_harness.storeTextEncoding(5); // UTF-8
        m_corpus = m_harness.file("corpus");
        // The folder has to exist before writeCorpus puts the documents and their truth into it.
        std::filesystem::create_directory(m_corpus);
        m_files = writeCorpus(m_corpus);
    }

    // The output is named after the PDF's stem and placed in the harness folder, so
    // corpus/quote.pdf with ".txt" becomes file("quote.txt"). A non-zero exit is recorded but does
    // not stop the test. The path is still returned, so the reading step reports on whatever was
    // written.
    std::string convertOnly(const std::string& program, const CorpusFile& file,
                            const std::string& extension) {
        const std::string output =
            m_harness.file(std::filesystem::path(file.pdfPath).stem().string() + extension);
        const TestFixtures::ExitStatus status =
            m_harness.convert(ConverterHarness::program(program), file.pdfPath, output);
        EXPECT_TRUE(status.exited && status.code == 0) << program << " " << file.pdfPath;
        return output;
    }

    // A ".xls" output is read as workbook cells through the cells script; any other extension is
    // read as plain text. If the reader throws, that document fails and scores as an empty output.
    // Its truth cells and sentences still count in the totals, and the loop goes on with the next
    // file.
    FoundOutput convert(const std::string& program, const CorpusFile& file,
                        const std::string& extension) {
        const std::string output = convertOnly(program, file, extension);
        try {
            return extension == ".xls" ? readXlsOutput(output, TEXTORRA_XLS_CELLS_SCRIPT)
                                       : readTextOutput(output);
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << error.what();
            return {}; // nothing found
        }
    }

    ConverterHarness m_harness;
    std::string m_corpus;
    std::vector<CorpusFile> m_files;
};

TEST_F(QualityTargetsTest, WorkbookCellAccuracyIsAtLeast95Percent) {
    Score total;
    for (const CorpusFile& file : m_files) {
        const Score score = scoreDocument(file.truth, convert("Outxls.exe", file, ".xls"));
        // Each document's found/total count is recorded as a test property, so a report shows
        // which file lost cells.
        RecordProperty(fileNameOf(file.pdfPath) + "_cells",
                       std::to_string(score.cellsFound) + "/" + std::to_string(score.cells));
        total += score;
    }
    // The floor keeps the ratio from resting on a handful of cells, for example when the corpus
    // holds few or no tables.
    ASSERT_GT(total.cells, 100);
    EXPECT_GE(total.cellAccuracy(), 0.95)
        << total.cellsFound << " of " << total.cells << " cells found";
}

// Only reading order is checked here, although scoreDocument counts cells for the text outputs
// too.
TEST_F(QualityTargetsTest, TextReadingOrderIsAtLeast98Percent) {
    Score total;
    for (const CorpusFile& file : m_files) {
        total += scoreDocument(file.truth, convert("Outtxt.exe", file, ".txt"));
    }
    ASSERT_GT(total.sentences, 30);
    EXPECT_GE(total.readingOrderAccuracy(), 0.98)
        << total.sentencesInOrder << " of " << total.sentences << " sentences in order";
}

TEST_F(QualityTargetsTest, WordCellAccuracyAndReadingOrderMeetTheTargets) {
    // One Writer run turns every .doc into HTML, which keeps the tables as tables.
    std::vector<std::string> command = {"soffice",
                                        "-env:UserInstallation=file://" +
                                            m_harness.file("writer-profile"),
                                        "--headless",
                                        "--convert-to",
                                        "html",
                                        "--outdir",
                                        m_harness.file("html")};
    for (const CorpusFile& file : m_files) {
        // Each converted .doc path becomes one input of the single Writer command, even when its
        // conversion failed.
        command.push_back(convertOnly("Outdoc.exe", file, ".doc"));
    }
    const ToolRun writer = runTool(command, Platform::EnvironmentBlock::fromProcess());
    ASSERT_TRUE(writer.finished && writer.exitCode == 0) << "LibreOffice Writer failed";
    Score total;
    for (const CorpusFile& file : m_files) {
        // Writer's HTML for each document is looked up as html/<stem>.html, so quote.pdf is
        // expected as html/quote.html.
        const std::string html =
            m_harness.file("html/" + std::filesystem::path(file.pdfPath).stem().string() + ".html");
        try {
            total += scoreDocument(file.truth, readHtmlOutput(html, TEXTORRA_HTML_CELLS_SCRIPT));
        } catch (const std::runtime_error& error) {
            // Unlike convert(), a failed read adds nothing to the total, so that document's cells
            // and sentences leave both the counts and the denominators.
            ADD_FAILURE() << error.what();
        }
    }
    // Both floors are checked before the ratios, so a run that read almost nothing fails outright
    // instead of passing on a few cells.
    ASSERT_GT(total.cells, 100);
    ASSERT_GT(total.sentences, 30);
    EXPECT_GE(total.cellAccuracy(), 0.95)
        << total.cellsFound << " of " << total.cells << " cells found";
    EXPECT_GE(total.readingOrderAccuracy(), 0.98)
        << total.sentencesInOrder << " of " << total.sentences << " sentences in order";
}

} // namespace
