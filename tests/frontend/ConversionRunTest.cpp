// The conversion run with the recording converter: progress lines, prompts, the password
// hand-over, stopping and closing, as the window shows them.

#include "ConversionFixture.h"

#include "conversion/OutputPlanning.h"
#include "resources/Resources.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

namespace ConversionTest {
namespace {

using namespace std::chrono_literals;

// Every test in this suite installs the recording converter in SetUp, so launches are logged to
// m_log rather than doing real conversions.
class ConversionRunTest : public ConversionFixture {
protected:
    void SetUp() override { UseRecordingConverter(); }

    // Turns a brace list into a vector so it can be compared directly with result.lines.
    static std::vector<std::string> Lines(std::initializer_list<std::string> lines) {
        return lines;
    }
};

// two.txt is skipped by its extension and four.pdf by its content, so only three files count:
// three line blocks with two separators between them.
TEST_F(ConversionRunTest, FiveFilesTwoNotPdfCountToThreeWithTwoSeparators) {
    const std::vector<std::string> paths = {
        MakePdf("one.pdf", "1"), MakeFile("two.txt", "plain text"), MakePdf("three.pdf", "3"),
        MakeFile("four.pdf", "not really a PDF"), MakePdf("five.pdf", "5")};
    // Outputs that exist make the same-name prompt appear, where the status line is read.
    for (const char* name : {"one.txt", "three.txt", "five.txt"})
        MakeFile(name, "old");
    // One answer for each existing output, used in drop order.
    QueuePrompt(Overwrite());
    QueuePrompt(Overwrite());
    QueuePrompt(Overwrite());
    const DropResult result = RunOnce(Options().Ask(), paths);

    // The counter in the status line counts only the three PDFs, read while each prompt was open:
    // 1/3, 2/3, then 3/3.
    ASSERT_EQ(m_promptsSeen.size(), 3u);
    EXPECT_EQ(m_promptsSeen[0].statusAtPrompt, "変換中です (1/3)");
    EXPECT_EQ(m_promptsSeen[1].statusAtPrompt, "変換中です (2/3)");
    EXPECT_EQ(m_promptsSeen[2].statusAtPrompt, "変換中です (3/3)");
    // The same-name prompt shows the base name without the extension.
    EXPECT_EQ(m_promptsSeen[1].text, "three");
    EXPECT_EQ(result.lines,
              Lines({"変換元ファイル：one.pdf", "変換先ファイル：one.txt", kDone, Separator(),
                     "変換元ファイル：three.pdf", "変換先ファイル：three.txt", kDone, Separator(),
                     "変換元ファイル：five.pdf", "変換先ファイル：five.txt", kDone}));
    EXPECT_EQ(result.status, kFinishedStatus);
    // The skipped files are never launched.
    EXPECT_EQ(RecordedLaunches().size(), 3u);
    // The overwritten output holds the converter's text for the third path, so the old content is
    // gone.
    EXPECT_EQ(TestFixtures::readFile(file("three.txt")), "converted " + paths[2] + "\n");
}

// Each case opens a new window. The log is deleted first, so exactly one launch is left to
// inspect.
TEST_F(ConversionRunTest, EachLaunchGetsTheCommandLineOfItsFormat) {
    const std::string source = MakePdf("in.pdf", "x");
    struct Case {
        int format;
        const char* converter;
        const char* output;
        const char* fieldCount;
    };
    // Format index, expected converter name, output file and value of field 6; only format 2
    // expects a different field 6.
    const std::vector<Case> cases = {{0, "Outdoc.exe", "in.doc", "4"},
                                     {1, "Outjtd.exe", "in.jtd", "4"},
                                     {2, "Outxls.exe", "in.xls", "9"},
                                     {3, "Outtxt.exe", "in.txt", "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.converter);
        ::unlink(m_log.c_str());
        const DropResult result = RunOnce(Options().Format(c.format), {source});
        EXPECT_EQ(result.lines.back(), kDone);
        const auto launches = RecordedLaunches();
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0][0], c.converter);
        EXPECT_EQ(launches[0][1], source);
        EXPECT_EQ(launches[0][2], file(c.output));
        // Field 4 must be the same fixed string for every format.
        EXPECT_EQ(launches[0][4], "NxbbadXzbobtu_dyegrlk_dor");
        EXPECT_EQ(launches[0][6], c.fieldCount);
    }
}

// The file names select the recording converter's results. The outcome line maps each result
// either to the done line or to an error line with a status number.
TEST_F(ConversionRunTest, OutcomeLinesForConverterResults) {
    struct Case {
        const char* name;
        std::string outcome;
    };
    const std::vector<Case> cases = {{"a-exit1.pdf", kDone},
                                     {"b-exit3.pdf", kDone},
                                     {"c-exit16.pdf", "変換エラー（Status ： 10）"},
                                     {"d-exit48.pdf", "変換エラー（Status ： 10）"},
                                     {"e-exit64.pdf", "変換エラー（Status ： 40）"},
                                     {"f-exit4.pdf", "変換エラー（Status ： 4）"},
                                     {"g-exit128.pdf", "変換エラー（Status ： 80）"}};
    std::vector<std::string> paths;
    for (const Case& c : cases)
        paths.push_back(MakePdf(c.name, "x"));
    const DropResult result = RunOnce(Options(), paths);
    // Each file adds four lines (source, target, outcome, separator) except the last, which has no
    // separator: 7 × 4 − 1 = 27, and file i's outcome sits at i × 4 + 2.
    ASSERT_EQ(result.lines.size(), cases.size() * 4 - 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(result.lines[i * 4 + 2], cases[i].outcome);
    }
    // Every file is launched, including those that end in error.
    EXPECT_EQ(RecordedLaunches().size(), cases.size());
}

// b-exit32 ends the whole run with the stopped line, so c.pdf is never launched (two launches).
// The status still shows the finished text.
TEST_F(ConversionRunTest, AnAbortCodeEndsTheRun) {
    const DropResult result = RunOnce(
        Options(), {MakePdf("a.pdf", "x"), MakePdf("b-exit32.pdf", "x"), MakePdf("c.pdf", "x")});
    EXPECT_EQ(result.lines,
              Lines({"変換元ファイル：a.pdf", "変換先ファイル：a.txt", kDone, Separator(),
                     "変換元ファイル：b-exit32.pdf", "変換先ファイル：b-exit32.txt", kStopped}));
    EXPECT_EQ(RecordedLaunches().size(), 2u);
    EXPECT_EQ(result.status, kFinishedStatus);
}

// The callback waits until the third file's converter is running: the in-progress line is last and
// three launches are logged. Only then does it press the exit button, which reads "中止" during a
// run.
TEST_F(ConversionRunTest, StopDuringTheThirdOfFiveFiles) {
    const std::vector<std::string> paths = {MakePdf("1.pdf", "x"), MakePdf("2.pdf", "x"),
                                            MakePdf("3-sleep.pdf", "x"), MakePdf("4.pdf", "x"),
                                            MakePdf("5.pdf", "x")};
    std::string labelDuringRun;
    bool stopAccepted = false;
    auto results = RunWindow(
        Options(), {Drop{paths, [&](fw::CDialog& d) {
                             const auto lines = d.GetItems(res::IDC_PROGRESS_LIST);
                             if (!m_window->Launcher().IsRunning() || lines.empty() ||
                                 lines.back() != "変換中" || RecordedLaunches().size() < 3)
                                 return false;
                             labelDuringRun = d.GetDlgItemText(res::IDC_EXIT);
                             stopAccepted = d.UserClick(res::IDC_EXIT); // "中止": the stop request
                             return true;
                         }}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(labelDuringRun, "中止");
    EXPECT_TRUE(stopAccepted);
    const auto& lines = results[0].lines;
    // Two complete blocks take 4 lines each (0–7); the third has its source at 8, its target at 9
    // and the stopped line at 10, which makes 11.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[8], "変換元ファイル：3-sleep.pdf");
    EXPECT_EQ(lines[10], kStopped);
    EXPECT_EQ(results[0].status, kFinishedStatus);
    const auto launches = RecordedLaunches();
    ASSERT_EQ(launches.size(), 3u);
    // Field 5 holds the converter's process id. kill with signal 0 also succeeds on a zombie, so a
    // non-zero result means the process was both ended and reaped.
    const pid_t sleeper = std::stoi(launches[2][5]);
    EXPECT_NE(::kill(sleeper, 0), 0); // ended and reaped
}

// Between two files no converter runs: the stop button then ends the run, never the window,
// and the next files are not converted.
TEST_F(ConversionRunTest, StopBetweenTwoFilesEndsTheRunAndKeepsTheWindow) {
    // The callback acts at the moment the first file's done line is the last line, before the
    // second file starts.
    const std::vector<std::string> paths = {MakePdf("1.pdf", "x"), MakePdf("2.pdf", "x"),
                                            MakePdf("3.pdf", "x")};
    bool clicked = false;
    bool openAfterClick = false;
    std::string labelAtClick;
    auto results = RunWindow(Options(), {Drop{paths, [&](fw::CDialog& d) {
                                                  // The first file's outcome was just written: the
                                                  // worker waits for this thread before it can go
                                                  // on to the second file.
                                                  const auto lines =
                                                      d.GetItems(res::IDC_PROGRESS_LIST);
                                                  if (lines.empty() || lines.back() != kDone)
                                                      return false;
                                                  EXPECT_FALSE(m_window->Launcher().IsRunning());
                                                  labelAtClick = d.GetDlgItemText(res::IDC_EXIT);
                                                  clicked = d.UserClick(res::IDC_EXIT);
                                                  // Checked right after the click: the window must
                                                  // still be open and not ended.
                                                  openAfterClick = d.IsOpen() && !d.HasEnded();
                                                  return true;
                                              }}});
    EXPECT_TRUE(clicked);
    EXPECT_EQ(labelAtClick, "中止");
    EXPECT_TRUE(openAfterClick);
    ASSERT_EQ(results.size(), 1u);
    // Only the first file was launched.
    EXPECT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(results[0].lines.back().find("変換元ファイル：3.pdf"), std::string::npos);
    // After the run the button is back to its exit label and drops are accepted again.
    EXPECT_EQ(results[0].exitLabelAfter, "終了(&E)");
    EXPECT_TRUE(results[0].acceptsFilesAfter);
}

// A stopped run does not stop the next one.
TEST_F(ConversionRunTest, AfterAStopTheNextDropConvertsAgain) {
    // Only the first drop stops; the second drop gets no callback and must convert normally.
    const std::string first = MakePdf("1-sleep.pdf", "x");
    const std::string second = MakePdf("2.pdf", "x");
    auto results = RunWindow(Options(), {Drop{{first},
                                              [&](fw::CDialog& d) {
                                                  if (!m_window->Launcher().IsRunning() ||
                                                      RecordedLaunches().empty())
                                                      return false;
                                                  // The click's result is returned, so a refused click
                                                  // keeps the polling going until the run ends.
                                                  return d.UserClick(res::IDC_EXIT);
                                              }},
                                         Drop{{second}, {}}});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].lines.back(), kStopped);
    EXPECT_EQ(results[1].lines.back(), kDone);
}

// A settings store of another user never receives a document password: the file is an error
// with a message naming the store, no converter starts, and the store is left as it was.
TEST_F(ConversionRunTest, APasswordIsNeverStoredInAHiveOfAnotherUser) {
    // Changing the hive's owner with chown needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the hive to another user";
    const std::string source = MakeEncryptedPdf("locked.pdf", "A", "pw", "owner", {});
    const std::string hive = file("user.hive");
    std::thread([&] {
        // Made on a thread of its own, so no connection of this thread stays open on it.
        ASSERT_TRUE(m_app.WriteSettingInt("OutWP", "mode", 3));
    }).join();
    // Hands the hive file to a different owner and group before the run.
    ASSERT_EQ(::chown(hive.c_str(), 65534, 65534), 0);
    // Snapshot of the hive's bytes, compared after the run to show it was not written.
    const std::string before = TestFixtures::readFile(hive);
    QueuePrompt(TypePassword("pw"));
    std::vector<fw::MessageBoxRequest> messages;
    // Each message box is recorded and answered with OK, so the run can continue.
    m_backend.setMessageBoxHandler([&](const fw::MessageBoxRequest& request) {
        messages.push_back(request);
        return fw::IDOK;
    });
    const std::vector<std::string> lines = RunOnce(Options(), {source}).lines;
    // The password was typed, yet the file ends in an error and no converter starts.
    EXPECT_EQ(lines.back(), "変換エラー（Status ： 10）");
    EXPECT_TRUE(RecordedLaunches().empty());
    ASSERT_EQ(messages.size(), 1u);
    // The single message names the hive file's path.
    EXPECT_NE(messages[0].text.find(hive), std::string::npos) << messages[0].text;
    EXPECT_EQ(TestFixtures::readFile(hive), before);
}

// The script drops two files, waits until the first converter is running and logged, then closes
// the window instead of using the exit button.
TEST_F(ConversionRunTest, ClosingTheWindowDuringARunStopsTheConverterAndTheRun) {
    const std::vector<std::string> paths = {MakePdf("1-sleep.pdf", "x"), MakePdf("2.pdf", "x")};
    m_window = std::make_unique<CDropverterDlg>(m_app);
    CDropverterDlg& window = *m_window;
    m_backend.answerNextDialog([&](fw::CDialog& d) {
        EXPECT_TRUE(d.UserDropFiles(paths));
        EXPECT_TRUE(fw::ProcessEventsUntil(
            [&] { return window.Launcher().IsRunning() && !RecordedLaunches().empty(); }, 60s));
        EXPECT_TRUE(d.UserClose());
    });
    // Closing the window makes DoModal return IDCANCEL, and the run is no longer active
    // afterwards.
    EXPECT_EQ(window.DoModal(), fw::IDCANCEL);
    EXPECT_FALSE(window.IsRunActive());
    const auto launches = RecordedLaunches();
    ASSERT_EQ(launches.size(), 1u); // the second file was never started
    // The first converter's process is ended and reaped as well.
    EXPECT_NE(::kill(std::stoi(launches[0][5]), 0), 0);
}

// All four outputs exist. a is answered with overwrite and b with overwrite-all, so c and d are
// written without a prompt. Dropping a.pdf again starts a new run, which prompts again and is
// cancelled.
TEST_F(ConversionRunTest, OverwriteAllOnTheSecondFileHoldsForThisRunOnly) {
    std::vector<std::string> paths;
    for (const char* name : {"a", "b", "c", "d"}) {
        paths.push_back(MakePdf(std::string(name) + ".pdf", name));
        MakeFile(std::string(name) + ".txt", "old");
    }
    QueuePrompt(Overwrite());
    QueuePrompt(OverwriteAll());
    // The next run asks again.
    QueuePrompt(CancelPrompt());
    auto results = RunWindow(Options().Ask(), {Drop{paths, {}}, Drop{{paths[0]}, {}}});
    ASSERT_EQ(results.size(), 2u);
    ASSERT_EQ(m_promptsSeen.size(), 3u);
    EXPECT_EQ(m_promptsSeen[0].text, "a");
    EXPECT_EQ(m_promptsSeen[1].text, "b");
    EXPECT_EQ(m_promptsSeen[2].text, "a");
    // The first 9 characters of every output are "converted", so all four were written in the
    // first run.
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_EQ(TestFixtures::readFile(file(std::string(name) + ".txt")).substr(0, 9),
                  "converted");
    EXPECT_EQ(results[1].lines,
              Lines({"変換元ファイル：a.pdf", "変換先ファイル：a.txt", kCancelled}));
    // Four launches, all from the first run; the cancelled file in the second run is not launched.
    EXPECT_EQ(RecordedLaunches().size(), 4u);
}

// Asking is on, but with no existing output no prompt appears.
TEST_F(ConversionRunTest, NoPromptIsSeenWhenNoOutputExists) {
    const DropResult result = RunOnce(Options().Ask(), {MakePdf("new.pdf", "x")});
    EXPECT_TRUE(m_promptsSeen.empty());
    EXPECT_EQ(result.lines, Lines({"変換元ファイル：new.pdf", "変換先ファイル：new.txt", kDone}));
}

// report.txt exists, so a prompt opens; the first new name "taken" also exists and is refused,
// then "renamed" is accepted.
TEST_F(ConversionRunTest, RenamingChangesTheTargetLineAndTheFileWritten) {
    const std::string source = MakePdf("report.pdf", "x");
    MakeFile("report.txt", "keep me");
    MakeFile("taken.txt", "also kept");
    // A name that exists too is refused with a message and the prompt stays open.
    QueuePrompt([](fw::CDialog& d) {
        EXPECT_TRUE(d.UserEdit(res::IDC_NEW_NAME, "taken"));
        EXPECT_TRUE(d.UserClick(fw::IDOK));
        EXPECT_TRUE(d.IsOpen());
        EXPECT_TRUE(d.UserEdit(res::IDC_NEW_NAME, "renamed"));
        EXPECT_TRUE(d.UserClick(fw::IDOK));
    });
    const DropResult result = RunOnce(Options().Ask(), {source});
    EXPECT_EQ(result.lines,
              Lines({"変換元ファイル：report.pdf", "変換先ファイル：renamed.txt", kDone}));
    // Neither existing file is touched; the output goes only to the renamed file.
    EXPECT_EQ(TestFixtures::readFile(file("report.txt")), "keep me");
    EXPECT_EQ(TestFixtures::readFile(file("taken.txt")), "also kept");
    EXPECT_EQ(TestFixtures::readFile(file("renamed.txt")), "converted " + source + "\n");
    // The backend's list of message boxes holds the single refusal, naming the taken file.
    const auto boxes = m_backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "同名ファイルがあります。\ntaken.txt");
}

// Cancelling a's prompt skips a only: a.txt keeps its old content and b converts.
TEST_F(ConversionRunTest, CancelledSameNamePromptSkipsOnlyThatFile) {
    const std::vector<std::string> paths = {MakePdf("a.pdf", "x"), MakePdf("b.pdf", "x")};
    MakeFile("a.txt", "old");
    QueuePrompt(CancelPrompt());
    const DropResult result = RunOnce(Options().Ask(), paths);
    EXPECT_EQ(result.lines,
              Lines({"変換元ファイル：a.pdf", "変換先ファイル：a.txt", kCancelled, Separator(),
                     "変換元ファイル：b.pdf", "変換先ファイル：b.txt", kDone}));
    EXPECT_EQ(TestFixtures::readFile(file("a.txt")), "old");
}

// Encrypted and plain files alternate. gamma has an empty user password and a modify restriction,
// so it asks for the owner password; epsilon's converter fails. Three answers, one per encrypted
// file.
TEST_F(ConversionRunTest, ThePreviousFilesPasswordNeverReachesTheNextConverter) {
    const std::vector<std::string> paths = {
        MakeEncryptedPdf("alpha.pdf", "A", "alpha-pw", "alpha-owner", {}),
        MakePdf("plain-b.pdf", "B"),
        MakeEncryptedPdf("gamma.pdf", "C", "", "gamma-owner", {"--modify=none"}),
        MakePdf("plain-d.pdf", "D"),
        MakeEncryptedPdf("epsilon-exit16.pdf", "E", "eps", "eps-owner", {}),
        MakePdf("plain-f.pdf", "F")};
    QueuePrompt(TypePassword("alpha-pw"));
    QueuePrompt(TypePassword("gamma-owner"));
    QueuePrompt(TypePassword("eps"));
    const DropResult result = RunOnce(Options(), paths);
    const auto launches = RecordedLaunches();
    ASSERT_EQ(launches.size(), 6u);
    // Field 3 of each launch is the password handed over: the typed one for the encrypted files
    // and empty for every plain file after them.
    const char* expected[] = {"alpha-pw", "", "gamma-owner", "", "eps", ""};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(launches[i][1], paths[i]);
        EXPECT_EQ(launches[i][3], expected[i]);
    }
    // Nothing of a password stays in the store after the run.
    EXPECT_EQ(StoredPasswordField(), std::string(33, '\0'));
    ASSERT_EQ(m_promptsSeen.size(), 3u);
    // The first prompt asks for the password to open the document, the second for the editing
    // password for gamma.pdf.
    EXPECT_EQ(m_promptsSeen[0].promptLine, "文書を開くパスワードを入力してください。");
    EXPECT_EQ(m_promptsSeen[1].promptLine, "編集用パスワードを入力してください");
    EXPECT_EQ(m_promptsSeen[1].text, "gamma.pdf");
}

// The converter finds the password in the store as code page 932 bytes.
TEST_F(ConversionRunTest, AJapanesePasswordIsHandedOverInCodePage932) {
    // The same Japanese text is the user password and the typed answer.
    const std::string source = MakeEncryptedPdf("nihongo.pdf", "A", "日本語の鍵", "owner", {});
    QueuePrompt(TypePassword("日本語の鍵"));
    const DropResult result = RunOnce(Options(), {source});
    EXPECT_EQ(result.lines.back(), kDone);
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    // The raw bytes the converter read are compared, not the UTF-8 text that was typed.
    EXPECT_EQ(RecordedLaunches()[0][3], "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x8c\xae");
}

// The converter fails (Status 10), but it still received "pw", and the stored field is cleared
// afterwards.
TEST_F(ConversionRunTest, APasswordIsClearedEvenWhenTheConverterFails) {
    const std::string source = MakeEncryptedPdf("locked-exit16.pdf", "A", "pw", "owner", {});
    QueuePrompt(TypePassword("pw"));
    const DropResult result = RunOnce(Options(), {source});
    EXPECT_EQ(result.lines.back(), "変換エラー（Status ： 10）");
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0][3], "pw");
    EXPECT_EQ(StoredPasswordField(), std::string(33, '\0'));
}

// Cancelling the password prompt ends secret.pdf without a launch, so the only launch is for
// open.pdf.
TEST_F(ConversionRunTest, CancelledPasswordPromptThenAConvertedFile) {
    const std::vector<std::string> paths = {
        MakeEncryptedPdf("secret.pdf", "S", "user", "owner", {"--print=none"}),
        MakePdf("open.pdf", "O")};
    QueuePrompt(CancelPrompt());
    const DropResult result = RunOnce(Options(), paths);
    EXPECT_EQ(result.lines,
              Lines({"変換元ファイル：secret.pdf", "変換先ファイル：secret.txt", kCancelled,
                     Separator(), "変換元ファイル：open.pdf", "変換先ファイル：open.txt", kDone}));
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0][1], paths[1]);
}

// The folder and the real text file are skipped. report.txt is a PDF by content and converts to
// .doc under format 0. The folder named .pdf is queued and ends cancelled. One launch.
TEST_F(ConversionRunTest, FolderTextFileAndAPdfNamedTxt) {
    const std::string folder = file("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string folderNamedPdf = file("odd-folder.pdf");
    ASSERT_EQ(::mkdir(folderNamedPdf.c_str(), 0700), 0);
    const std::string text = MakeFile("notes.txt", "just notes");
    const std::string pdfNamedTxt = MakeFile("report.txt", TestFixtures::makeTextPdf({{"R"}}));
    const DropResult result =
        RunOnce(Options().Format(0), {folder, text, pdfNamedTxt, folderNamedPdf});
    // The folder named ".pdf" is queued by its name; the toolkit cannot open it.
    EXPECT_EQ(result.lines, Lines({"変換元ファイル：report.txt", "変換先ファイル：report.doc",
                                   kDone, Separator(), "変換元ファイル：odd-folder.pdf",
                                   "変換先ファイル：odd-folder.doc", kCancelled}));
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0][1], pdfNamedTxt);
}

// header100 is dropped first but leaves no lines: only the file whose PDF starts after exactly 128
// bytes is accepted.
TEST_F(ConversionRunTest, APdfBehindA128ByteHeaderIsConverted) {
    const std::string pdf = TestFixtures::makeTextPdf({{"Mac"}});
    const std::string header128 = MakeFile("mac.bin", std::string(128, '\0') + pdf);
    const std::string header100 = MakeFile("odd.bin", std::string(100, '\0') + pdf);
    const DropResult result = RunOnce(Options(), {header100, header128});
    EXPECT_EQ(result.lines, Lines({"変換元ファイル：mac.bin", "変換先ファイル：mac.txt", kDone}));
}

// The drop is accepted, but with no PDF no run starts: the 7 existing lines remain, the status is
// empty and nothing is launched.
TEST_F(ConversionRunTest, NothingToConvertLeavesTheWindowAsItWas) {
    const DropResult result = RunOnce(Options(), {MakeFile("a.txt", "x"), MakeFile("b.doc", "y")});
    EXPECT_TRUE(result.accepted);
    EXPECT_FALSE(result.runStarted);
    ASSERT_EQ(result.lines.size(), 7u); // the invitation is still there
    EXPECT_EQ(result.status, "");
    EXPECT_TRUE(RecordedLaunches().empty());
}

TEST_F(ConversionRunTest, AMissingOutputFolderIsReportedAndTakenOutOfTheHistory) {
    // The folder does not exist; the trailing slash is kept so it matches the history entry
    // exactly.
    const std::string gone = file("gone") + "/";
    const DropResult result = RunOnce(Options().Folder(gone), {MakePdf("a.pdf", "x")});
    EXPECT_FALSE(result.runStarted);
    const auto boxes = m_backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "指定された保存先フォルダは存在しません\nフォルダの選択をやり直してください");
    // Both the text and the caption of the single message box are checked.
    EXPECT_EQ(boxes[0].caption, "Textorra3 D&D");
    const auto& history = m_window->FolderHistory();
    // The missing folder is taken out of the window's history.
    EXPECT_EQ(std::find(history.begin(), history.end(), gone), history.end());
    // The selected entry is gone from the list too, and the first entry is selected.
    EXPECT_EQ(std::find(result.folderListAfter.begin(), result.folderListAfter.end(), gone),
              result.folderListAfter.end());
    EXPECT_FALSE(result.folderListAfter.empty());
    EXPECT_EQ(result.folderSelectionAfter, 0);
    EXPECT_TRUE(RecordedLaunches().empty());
}

// In specified-folder mode the output goes to out/a.doc instead of next to the source.
TEST_F(ConversionRunTest, SpecifiedFolderReceivesTheOutput) {
    const std::string out = file("out");
    ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
    const std::string source = MakePdf("a.pdf", "x");
    const DropResult result = RunOnce(Options().Format(0).Folder(out + "/"), {source});
    EXPECT_EQ(result.lines.back(), kDone);
    EXPECT_EQ(TestFixtures::readFile(out + "/a.doc"), "converted " + source + "\n");
}

TEST_F(ConversionRunTest, AnOutputPathTooLongForThePlatformIsAnErrorNotACutPath) {
    // A file without an extension whose name is as long as names get: ".txt" makes it too long.
    const std::string longName(255, 'n');
    // The name is 255 characters; adding ".txt" makes it 259, longer than a single file name
    // allowed on common file systems. The file is rejected with Status 10 rather than shortened.
    const std::string source = MakeFile(longName, TestFixtures::makeTextPdf({{"L"}}));
    const std::string next = MakePdf("next.pdf", "x");
    const DropResult result = RunOnce(Options(), {source, next});
    EXPECT_EQ(result.lines,
              Lines({"変換元ファイル：" + longName, "変換先ファイル：" + longName + ".txt",
                     "変換エラー（Status ： 10）", Separator(), "変換元ファイル：next.pdf",
                     "変換先ファイル：next.txt", kDone}));
    // Only next.pdf reaches a converter.
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0][1], next);
}

// While the converter runs, the exit button reads as stop, the format list is disabled and a
// second drop is refused; afterwards all of them return to normal.
TEST_F(ConversionRunTest, ControlsAreLockedDuringTheRunAndReleasedAfter) {
    bool checked = false;
    auto results =
        RunWindow(Options(), {Drop{{MakePdf("1-sleep.pdf", "x")}, [&](fw::CDialog& d) {
                                       if (!m_window->Launcher().IsRunning())
                                           return false;
                                       EXPECT_EQ(d.GetDlgItemText(res::IDC_EXIT), "中止");
                                       EXPECT_FALSE(d.IsDlgItemEnabled(res::IDC_FORMAT_LIST));
                                       EXPECT_FALSE(d.AcceptsFiles());
                                       EXPECT_FALSE(d.UserDropFiles({file("other.pdf")}));
                                       checked = true;
                                       // This click stops the run, which is why the last line is
                                       // the stopped line.
                                       d.UserClick(res::IDC_EXIT);
                                       return true;
                                   }}});
    EXPECT_TRUE(checked);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].lines.back(), kStopped);
    EXPECT_TRUE(results[0].acceptsFilesAfter);
    EXPECT_EQ(results[0].exitLabelAfter, "終了(&E)");
    EXPECT_TRUE(results[0].formatListEnabledAfter);
}

} // namespace
} // namespace ConversionTest

namespace ConversionTest {
namespace {

// The selection is cleared with SetCurSel rather than a user action, so the window itself must
// choose index 0 when the run starts.
TEST_F(ConversionRunTest, WithoutAChosenFormatTheFirstOneIsUsedAndShown) {
    const std::string source = MakePdf("a.pdf", "x");
    int shownFormat = -2;
    m_window = std::make_unique<CDropverterDlg>(m_app);
    CDropverterDlg& window = *m_window;
    m_backend.answerNextDialog([&](fw::CDialog& d) {
        d.SetCurSel(res::IDC_FORMAT_LIST, -1);
        EXPECT_TRUE(d.UserDropFiles({source}));
        EXPECT_TRUE(fw::ProcessEventsUntil([&] { return !window.IsRunActive(); }, 60s));
        shownFormat = d.GetCurSel(res::IDC_FORMAT_LIST);
        d.UserClick(res::IDC_EXIT);
    });
    window.DoModal();
    // The list now shows index 0, and the launch uses Outdoc.exe with a .doc output.
    EXPECT_EQ(shownFormat, 0);
    ASSERT_EQ(RecordedLaunches().size(), 1u);
    EXPECT_EQ(RecordedLaunches()[0][0], "Outdoc.exe");
    EXPECT_EQ(RecordedLaunches()[0][2], file("a.doc"));
}

TEST_F(ConversionRunTest, SelectionAfterEachWayAFileEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::vector<Prompt> answers;
        bool ask;
        std::size_t lineCount;
        int selected;
    };
    // Lines per case: 3 for one file; 7 for two files (3 + separator + 3). The selected values are
    // 2 for a converted file's outcome, 2 when the second file's password prompt is cancelled, -1
    // for a lone cancelled password prompt, and 6 for the cancelled same-name line.
    const std::vector<Case> cases = {
        {"converted: the outcome line", {MakePdf("c1.pdf", "x")}, {}, false, 3, 2},
        {"password prompt cancelled: the selection stays on the file before",
         {MakePdf("p1.pdf", "x"), MakeEncryptedPdf("p2.pdf", "x", "user", "owner", {})},
         {CancelPrompt()},
         false,
         7,
         2},
        {"only a cancelled password prompt: nothing selected",
         {MakeEncryptedPdf("p3.pdf", "x", "user", "owner", {})},
         {CancelPrompt()},
         false,
         3,
         -1},
        {"same-name prompt cancelled: the cancelled line",
         {MakePdf("s1.pdf", "x"), MakePdf("s2.pdf", "x")},
         {CancelPrompt()},
         true,
         7,
         6},
    };
    // Only s2 has an existing output, so only the last case, the one with asking on, shows a
    // same-name prompt.
    MakeFile("s2.txt", "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Prompt& answer : c.answers)
            QueuePrompt(answer);
        RunOptions options = Options();
        if (c.ask)
            options.Ask();
        const DropResult result = RunOnce(options, c.paths);
        ASSERT_EQ(result.lines.size(), c.lineCount);
        // The last line is done only in the first case (one path, no answers); every other case
        // ends cancelled.
        EXPECT_EQ(result.lines.back(),
                  c.paths.size() == 1 && c.answers.empty() ? kDone : kCancelled);
        EXPECT_EQ(result.selectedLineAfter, c.selected);
    }
}

TEST_F(ConversionRunTest, TheAskSettingIsReadOnceWhenTheRunStarts) {
    // Checked at the start: unchecking it during the run still asks for the second file.
    const std::vector<std::string> asked = {MakePdf("a.pdf", "x"), MakePdf("b.pdf", "x")};
    MakeFile("a.txt", "old");
    MakeFile("b.txt", "old");
    // The first answer unchecks the ask box on the main window before overwriting, yet b is still
    // asked.
    QueuePrompt([this](fw::CDialog& d) {
        m_window->CheckDlgButton(res::IDC_ASK_SAME_NAME, 0);
        EXPECT_TRUE(d.UserClick(res::IDC_OVERWRITE));
    });
    QueuePrompt(Overwrite());
    RunOnce(Options().Ask(), asked);
    ASSERT_EQ(m_promptsSeen.size(), 2u);
    EXPECT_EQ(m_promptsSeen[1].text, "b");

    // Unchecked at the start: checking it during the run (at a password prompt) asks nothing.
    m_promptsSeen.clear();
    const std::vector<std::string> notAsked = {MakeEncryptedPdf("c.pdf", "x", "user", "owner", {}),
                                               MakePdf("d.pdf", "x")};
    MakeFile("d.txt", "old");
    // The box is checked while the password prompt is open, yet d.txt is overwritten without a
    // same-name prompt.
    QueuePrompt([this](fw::CDialog& d) {
        m_window->CheckDlgButton(res::IDC_ASK_SAME_NAME, 1);
        EXPECT_TRUE(d.UserEdit(res::IDC_PASSWORD, "user"));
        EXPECT_TRUE(d.UserClick(fw::IDOK));
    });
    const DropResult result = RunOnce(Options(), notAsked);
    ASSERT_EQ(m_promptsSeen.size(), 1u);
    EXPECT_EQ(m_promptsSeen[0].dialogId, res::IDD_PASSWORD);
    EXPECT_EQ(result.lines.back(), kDone);
    EXPECT_EQ(TestFixtures::readFile(file("d.txt")), "converted " + notAsked[1] + "\n");
}

// Each case makes the output name resolve to the source itself: same name, a hard link or a
// symbolic link. Status 4 results with no prompt and no launch, and the source bytes stay
// unchanged.
TEST_F(ConversionRunTest, AnOutputThatIsTheSourceItselfIsNeverWritten) {
    struct Case {
        const char* name;
        std::function<std::string()> makeSource; // returns the path to drop
    };
    const std::string pdf = TestFixtures::makeTextPdf({{"Own output"}});
    const std::vector<Case> cases = {
        {"a PDF named .txt", [&] { return MakeFile("report.txt", pdf); }},
        {"the output name is a hard link to the source",
         [&] {
             const std::string source = MakeFile("linked.pdf", pdf);
             EXPECT_EQ(::link(source.c_str(), file("linked.txt").c_str()), 0);
             return source;
         }},
        {"the output name is a symbolic link to the source",
         [&] {
             const std::string source = MakeFile("pointed.pdf", pdf);
             EXPECT_EQ(::symlink(source.c_str(), file("pointed.txt").c_str()), 0);
             return source;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = c.makeSource();
        // The target is the base name plus .txt, which is the source's own name in the first case.
        const std::string target = SplitPath(source).baseName + ".txt";
        // Asking is on, yet the same-name prompt never offers to overwrite the source.
        const DropResult result = RunOnce(Options().Ask(), {source});
        EXPECT_EQ(result.lines,
                  (std::vector<std::string>{
                      "変換元ファイル：" + SplitPath(source).baseName + SplitPath(source).extension,
                      "変換先ファイル：" + target, "変換エラー（Status ： 4）"}));
        EXPECT_TRUE(m_promptsSeen.empty());
        EXPECT_TRUE(RecordedLaunches().empty());
        EXPECT_EQ(TestFixtures::readFile(source), pdf);
    }
}

TEST_F(ConversionRunTest, AKilledConvertersPartialFileIsRemoved) {
    const std::string killed = MakePdf("killed.pdf", "x");
    const std::string next = MakePdf("next.pdf", "y");
    const DropResult result = RunOnce(Options(), {killed, next});
    ASSERT_EQ(result.lines.size(), 7u);
    EXPECT_EQ(result.lines[2], "変換エラー（Status ： 10）");
    EXPECT_EQ(result.lines[6], kDone);
    // rfind with position 0 returns 0 only when the name starts with ".dv-", so this fails on any
    // leftover file with that prefix in the directory.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".dv-", 0), 0u)
            << "left behind: " << entry.path();
    // No output remains for the file that failed.
    EXPECT_FALSE(TestFixtures::fileExists(file("killed.txt")));
}

} // namespace
} // namespace ConversionTest
