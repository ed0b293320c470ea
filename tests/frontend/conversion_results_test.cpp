// The result of each dropped file as the run records it in the window's job list: outcome,
// status and reason, readable after the run.

#include "ConversionFixture.h"

#include "resources/Resources.h"

#include <filesystem>
#include <stdexcept>

namespace ConversionTest {
namespace {

using namespace std::chrono_literals;

class ConversionResultsTest : public ConversionFixture {
protected:
    // Every run here launches the recording converter, whose source-name rules (exit<N>, sleep)
    // choose each case's status.
    void SetUp() override { UseRecordingConverter(); }

    // Finds the job by exact source path; on a miss it records a non-fatal failure and returns a
    // static empty job, so the caller's field reads stay valid.
    const CConvertJob& JobOf(const std::string& source) const {
        for (const CConvertJob& job : m_window->Jobs())
            if (job.sourcePath == source)
                return job;
        ADD_FAILURE() << "no job for " << source;
        static const CConvertJob none;
        return none;
    }
};

TEST_F(ConversionResultsTest, EachWayAFileEndsIsRecordedWithItsReason) {
    struct Case {
        std::string source;
        JobOutcome outcome;
        int status;
        std::string reasonStart; // empty: no reason
    };
    // exists.txt makes the planned output of exists.pdf already present, which raises the
    // same-name prompt; renamed.txt does the same for renamed.pdf.
    MakeFile("exists.txt", "old");
    // exitN in a name makes the converter exit with N; exit16 is recorded as 0x10, but its reason
    // says "status 10", in hexadecimal. self.txt holds a PDF whose .txt output would be itself,
    // and damaged.pdf passes the signature test but cannot be opened, so both end as refused jobs.
    const std::vector<Case> cases = {
        {MakePdf("ok.pdf", "x"), JobOutcome::Converted, 0, ""},
        {MakePdf("unreadable-exit64.pdf", "x"), JobOutcome::Error, 0x40,
         "the converter could not read the source"},
        {MakePdf("locked-exit128.pdf", "x"), JobOutcome::Error, 0x80, "wrong password"},
        {MakePdf("failed-exit8.pdf", "x"), JobOutcome::Error, 8,
         "the converter could not convert the text (status 8)"},
        {MakePdf("broken-exit16.pdf", "x"), JobOutcome::Error, 0x10,
         "the converter could not be started, or was started wrongly (status 10)"},
        {MakePdf("unwritten-exit4.pdf", "x"), JobOutcome::Error, 4,
         "the converter could not write the output (status 4)"},
        {MakeFile("self.txt", TestFixtures::makeTextPdf({{"s"}})), JobOutcome::Refused, 4,
         "the output would replace the source itself"},
        {MakeFile("damaged.pdf", "%PDF-1.4\nnothing of a PDF follows\n"), JobOutcome::Refused, 0,
         "damaged or unreadable: "},
        {MakeEncryptedPdf("secret.pdf", "s", "user", "owner", {}), JobOutcome::Cancelled, 0,
         "the password prompt was cancelled"},
        {MakeEncryptedPdf("guessed.pdf", "s", "user", "owner", {}), JobOutcome::Cancelled, 0,
         "wrong password; the prompt was cancelled"},
        {MakePdf("exists.pdf", "x"), JobOutcome::Cancelled, 0,
         "the prompt for an existing output was cancelled"},
        {MakePdf("renamed.pdf", "x"), JobOutcome::Converted, 0, ""},
    };
    MakeFile("renamed.txt", "old");
    // Prompts are used in the order the run opens them, which follows the files; guessed.pdf takes
    // two, the wrong password and then the repeated prompt.
    QueuePrompt(CancelPrompt());         // secret.pdf
    QueuePrompt(TypePassword("not-it")); // guessed.pdf
    QueuePrompt(CancelPrompt());         // guessed.pdf, asked again
    QueuePrompt(CancelPrompt());         // exists.pdf: the same-name prompt
    QueuePrompt(Rename("renamed-anew")); // renamed.pdf
    std::vector<std::string> paths;
    for (const Case& c : cases)
        paths.push_back(c.source);
    // notes.txt goes second but never becomes a job: files that fail the signature test land in
    // Refusals, which is why Jobs still has cases.size() entries.
    paths.insert(paths.begin() + 1, MakeFile("notes.txt", "no PDF"));
    RunOnce(Options().Ask(), paths);

    ASSERT_EQ(m_window->Jobs().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const JobResult& result = JobOf(c.source).result;
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.exitCode, c.status);
        if (c.reasonStart.empty())
            EXPECT_EQ(result.reason, "");
        else
            EXPECT_EQ(result.reason.substr(0, c.reasonStart.size()), c.reasonStart)
                << result.reason;
        EXPECT_GE(result.seconds, 0.0);
    }
    // The toolkit's own words follow.
    EXPECT_GT(JobOf(file("damaged.pdf")).result.reason.size(),
              std::string("damaged or unreadable: ").size());
    // The renamed output is the one recorded.
    EXPECT_EQ(JobOf(file("renamed.pdf")).outputPath, file("renamed-anew.txt"));
    // The converter wrote into the renamed file, naming the original source.
    EXPECT_EQ(TestSupport::readFile(file("renamed-anew.txt")),
              "converted " + file("renamed.pdf") + "\n");

    ASSERT_EQ(m_window->Refusals().size(), 1u);
    const CConvertJob& notPdf = m_window->Refusals()[0];
    EXPECT_EQ(notPdf.sourcePath, file("notes.txt"));
    EXPECT_EQ(notPdf.result.outcome, JobOutcome::Refused);
    EXPECT_EQ(notPdf.result.reason, "not a PDF file");
}

TEST_F(ConversionResultsTest, AnUnwritableOutputSaysWhyInTheSystemsWords) {
    // The output folder disappears while the same-name prompt is open.
    const std::string folder = file("out");
    std::filesystem::create_directory(folder);
    MakeFile("out/lost-exit4.txt", "old");
    // The folder is removed from inside the same-name prompt, after planning and before writing,
    // and the answer is still Overwrite.
    QueuePrompt([&](fw::CDialog& prompt) {
        std::filesystem::remove_all(folder);
        Overwrite()(prompt);
    });
    RunOnce(Options().Ask().Folder(folder + "/"), {MakePdf("lost-exit4.pdf", "x")});
    const JobResult& result = JobOf(file("lost-exit4.pdf")).result;
    EXPECT_EQ(result.outcome, JobOutcome::Error);
    EXPECT_EQ(result.exitCode, 4);
    // The reason ends with the system's text for the missing folder, after the folder path and its
    // separator.
    EXPECT_EQ(result.reason, "cannot write the output: " + folder + "/: No such file or directory");
}

TEST_F(ConversionResultsTest, AStopMarksTheStoppedFileAndTheFilesNeverReached) {
    const std::vector<std::string> paths = {MakePdf("1.pdf", "x"), MakePdf("2-sleep.pdf", "x"),
                                            MakePdf("3.pdf", "x")};
    RunWindow(Options(),
              {Drop{paths, [&](fw::CDialog& d) {
                        // The callback answers false until a converter is running and at least two
                        // launches are recorded, that is, until 2-sleep.pdf has started and is
                        // waiting to be killed; only then is Exit clicked.
                        if (!m_window->Launcher().IsRunning() || RecordedLaunches().size() < 2)
                            return false;
                        EXPECT_TRUE(d.UserClick(res::IDC_EXIT));
                        return true;
                    }}});
    ASSERT_EQ(m_window->Jobs().size(), 3u);
    EXPECT_EQ(JobOf(paths[0]).result.outcome, JobOutcome::Converted);
    EXPECT_EQ(JobOf(paths[1]).result.outcome, JobOutcome::Stopped);
    // A stopped converter records status 32; 3.pdf, never launched, is also Stopped but with a
    // reason of its own.
    EXPECT_EQ(JobOf(paths[1]).result.exitCode, 32);
    EXPECT_EQ(JobOf(paths[1]).result.reason, "stopped");
    EXPECT_EQ(JobOf(paths[2]).result.outcome, JobOutcome::Stopped);
    EXPECT_EQ(JobOf(paths[2]).result.reason, "not reached: the run was stopped");
}

TEST_F(ConversionResultsTest, AMissingOutputFolderRefusesEveryFileOfTheDrop) {
    const std::string gone = file("gone") + "/";
    const std::vector<std::string> paths = {MakePdf("a.pdf", "x"), MakeFile("b.txt", "text")};
    // With the folder missing nothing becomes a job: the PDF and the text file alike are refused
    // in drop order with the same reason.
    RunOnce(Options().Folder(gone), paths);
    EXPECT_TRUE(m_window->Jobs().empty());
    ASSERT_EQ(m_window->Refusals().size(), 2u);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(m_window->Refusals()[i].sourcePath, paths[i]);
        EXPECT_EQ(m_window->Refusals()[i].result.outcome, JobOutcome::Refused);
        EXPECT_EQ(m_window->Refusals()[i].result.reason,
                  "the output folder does not exist: " + gone);
    }
}

TEST_F(ConversionResultsTest, AFailedRunSaysWhatFailedOnStandardError) {
    // The window is made directly, without running the app, so StartRun can be given bodies that
    // throw.
    m_window = std::make_unique<CDropverterDlg>(m_app);
    struct Case {
        std::function<void()> body;
        std::string said;
    };
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("the list went away"); },
         "dropverter: the conversion run failed: the list went away\n"},
        {[] { throw 42; }, "dropverter: the conversion run failed with an unknown exception\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ::testing::internal::CaptureStderr();
        m_window->StartRun(c.body);
        // Events are processed until the run ends, and StopAndJoinRun finishes it before the
        // captured standard error is read; each case captures on its own.
        EXPECT_TRUE(fw::ProcessEventsUntil([&] { return !m_window->IsRunActive(); }, 60s));
        m_window->StopAndJoinRun();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    }
}

} // namespace
} // namespace ConversionTest
