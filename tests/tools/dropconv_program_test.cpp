// dropconv as a program: real PDFs converted from a script, answers from standard input,
// SIGINT, the single-instance lock, exit codes, and the settings left as stored.

#include "TempDir.h"
#include "pdf_builder.h"

#include <platform/named_mutex.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using TestSupport::readFile;
using TestSupport::writeFile;

// The progress line printed after a file converts. kSeparator, 114 dashes, goes between files but
// not after the last, as the expected outputs show.
const std::string kDone = "変換完了";
const std::string kSeparator(114, '-');

// exitCode stays -1 when the child did not end through exit, as after a fatal signal; Finish fills
// it from waitpid.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class DropconvProgramTest : public ::testing::Test {
protected:
    // m_env is the child's whole environment, since Start passes it to posix_spawn in place of
    // this process's own. The hive variables and XDG_RUNTIME_DIR are also set in this process, so
    // the registry helpers below reach the same hive files the child is given.
    void SetUp() override {
        // Every hive, lock and temporary folder of the child lives in this test's folder.
        m_env = {"DROPVERTER_USER_HIVE=" + file("user.hive"),
                 "DROPVERTER_MACHINE_HIVE=" + file("machine.hive"),
                 "XDG_RUNTIME_DIR=" + m_dir.path(),
                 "TMPDIR=" + file("tmp"),
                 "RECORDING_CONVERTER_LOG=" + file("launches.log"),
                 "LANG=C.UTF-8",
                 "PATH=/usr/bin:/bin"};
        // TMPDIR must name an existing folder. The first test removes it at the end with rmdir,
        // which only succeeds if the run left it empty.
        ASSERT_EQ(::mkdir(file("tmp").c_str(), 0700), 0);
        ::setenv("DROPVERTER_USER_HIVE", file("user.hive").c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", file("machine.hive").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", m_dir.path().c_str(), 1);
    }

    std::string file(const std::string& name) const { return m_dir.file(name); }

    // Writes a one-page PDF holding the text, at a path inside the test folder.
    std::string MakePdf(const std::string& name, const std::string& text) const {
        const std::string path = file(name);
        writeFile(path, TestFixtures::makeTextPdf({{text}}));
        return path;
    }

    // Creates the key below the program's 3.0 settings key in the given hive and stores the text
    // as a string value, its size counting the terminating NUL. An ASSERT failure here only leaves
    // this helper, and the calling test goes on.
    static void SetString(Platform::HiveRoot root, const std::string& subkey,
                          const std::string& name, const std::string& text) {
        Platform::RegKey base;
        ASSERT_EQ(Platform::regOpenKey(root, "", Platform::RegAccess::ReadWrite, base),
                  Platform::RegResult::Success);
        Platform::RegKey key;
        ASSERT_EQ(
            Platform::regCreateKey(base, "Software\\Tessaline\\TextorraDD\\3.0\\" + subkey, key),
            Platform::RegResult::Success);
        ASSERT_EQ(Platform::regSetValue(key, name, Platform::RegSz,
                                        reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                        static_cast<std::uint32_t>(text.size() + 1)),
                  Platform::RegResult::Success);
    }

    static void SetInt(const std::string& subkey, const std::string& name, std::uint32_t value) {
        Platform::RegKey base;
        ASSERT_EQ(Platform::regOpenKey(Platform::HiveRoot::CurrentUser, "",
                                       Platform::RegAccess::ReadWrite, base),
                  Platform::RegResult::Success);
        Platform::RegKey key;
        ASSERT_EQ(
            Platform::regCreateKey(base, "Software\\Tessaline\\TextorraDD\\3.0\\" + subkey, key),
            Platform::RegResult::Success);
        // The DWORD is written as four little-endian bytes built from the value's lowest byte, so
        // SetInt("OutWP", "mode", 2) stores 02 00 00 00.
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), 0, 0, 0};
        ASSERT_EQ(Platform::regSetValue(key, name, Platform::RegDword, bytes, 4),
                  Platform::RegResult::Success);
    }

    // Returns nothing when the key or the value is missing. Otherwise it returns the raw bytes, as
    // many as regQueryValue reports, so a DWORD comes back as a four-byte string.
    static std::optional<std::string> UserValue(const std::string& subkey,
                                                const std::string& name) {
        Platform::RegKey key;
        if (Platform::regOpenKey(Platform::HiveRoot::CurrentUser,
                                 "Software\\Tessaline\\TextorraDD\\3.0\\" + subkey,
                                 Platform::RegAccess::Read, key) != Platform::RegResult::Success)
            return std::nullopt;
        std::uint8_t data[512] = {};
        std::uint32_t size = sizeof data;
        if (Platform::regQueryValue(key, name, nullptr, data, &size) !=
            Platform::RegResult::Success)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    // Points the machine hive's AppPath at the folder of the real converters.
    void UseRealConverters() {
        SetString(Platform::HiveRoot::LocalMachine, "AppID", "AppPath",
                  DROPVERTER_CONVERTER_FOLDER);
    }

    // Makes a private install folder where all four converter names link to the one recording
    // converter, and points AppPath there. The tests then count its launches through the log named
    // by RECORDING_CONVERTER_LOG.
    void UseRecordingConverter() {
        const std::string folder = file("install");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        for (const char* name : {"Outdoc.exe", "Outjtd.exe", "Outxls.exe", "Outtxt.exe"})
            ASSERT_EQ(::symlink(RECORDING_CONVERTER_PATH, (folder + "/" + name).c_str()), 0);
        SetString(Platform::HiveRoot::LocalMachine, "AppID", "AppPath", folder);
    }

    // Reads the launch log line by line; when no converter ran and the log is absent, the stream
    // fails at once and the list is empty.
    std::vector<std::string> Launches() const {
        std::vector<std::string> lines;
        std::ifstream in(file("launches.log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Starts dropconv with the arguments, standard input from the text given.
    // Standard input is read from stdinPath when given.
    // Standard output goes to stdoutFd when given.
    pid_t Start(const std::vector<std::string>& arguments, const std::string& input,
                const std::string& stdinPath = "", int stdoutFd = -1) {
        // Without a stdinPath the input text is first written to the file stdin. With one, that
        // path (such as a FIFO) becomes standard input and input is ignored.
        if (stdinPath.empty())
            writeFile(file("stdin"), input);
        const std::string inputPath = stdinPath.empty() ? file("stdin") : stdinPath;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
        // A given descriptor is duplicated onto standard output, as for the closed pipe; otherwise
        // output goes to the file stdout, truncated on each start.
        if (stdoutFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, file("stdout").c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Standard error always goes to the file stderr, which Finish reads and one test polls
        // while the child runs.
        posix_spawn_file_actions_addopen(&actions, 2, file("stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> argv = {DROPCONV_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // posix_spawn wants char* arrays ending in nullptr; these point into argv and m_env, which
        // must stay alive until the call returns.
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<char*> env;
        for (std::string& e : m_env)
            env.push_back(e.data());
        env.push_back(nullptr);
        pid_t pid = -1;
        // EXPECT rather than ASSERT, so a failed spawn is recorded and -1 is returned.
        EXPECT_EQ(posix_spawn(&pid, DROPCONV_PATH, &actions, nullptr, args.data(), env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Waits for the child and reads its output files. stdout is read only if it exists, since a
    // start given an output descriptor does not create it.
    Outcome Finish(pid_t pid) const {
        int status = 0;
        Outcome outcome;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            outcome.exitCode = WEXITSTATUS(status);
        if (TestSupport::fileExists(file("stdout")))
            outcome.out = readFile(file("stdout"));
        outcome.err = readFile(file("stderr"));
        return outcome;
    }

    Outcome Run(const std::vector<std::string>& arguments, const std::string& input = "") {
        return Finish(Start(arguments, input));
    }

    // Joins the lines, each followed by a newline, the last included, as dropconv prints them.
    static std::string Lines(std::initializer_list<std::string> lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    TestSupport::TempDir m_dir;
    std::vector<std::string> m_env;
};

TEST_F(DropconvProgramTest, ConvertsAFolderOfRealPdfsIntoTxtAndDoc) {
    UseRealConverters();
    ASSERT_EQ(::mkdir(file("papers").c_str(), 0700), 0);
    const std::vector<std::string> names = {"alpha", "beta", "gamma"};
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(MakePdf("papers/" + name + ".pdf", "Paper " + name));
    ASSERT_EQ(::mkdir(file("doc-out").c_str(), 0700), 0);

    // --same-folder writes each .txt beside its source; the progress lines name the files without
    // their folders.
    std::vector<std::string> arguments = {"--format", "txt", "--same-folder"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    Outcome txt = Run(arguments);
    EXPECT_EQ(txt.exitCode, 0) << txt.err;
    EXPECT_EQ(txt.out,
              Lines({"変換元ファイル：alpha.pdf", "変換先ファイル：alpha.txt", kDone, kSeparator,
                     "変換元ファイル：beta.pdf", "変換先ファイル：beta.txt", kDone, kSeparator,
                     "変換元ファイル：gamma.pdf", "変換先ファイル：gamma.txt", kDone}));
    for (const std::string& name : names)
        EXPECT_NE(readFile(file("papers/" + name + ".txt")).find("Paper " + name),
                  std::string::npos);

    arguments = {"--format=doc", "--out-dir", file("doc-out")};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    Outcome doc = Run(arguments);
    EXPECT_EQ(doc.exitCode, 0) << doc.err;
    for (const std::string& name : names) {
        const std::string rtf = readFile(file("doc-out/" + name + ".doc"));
        // A .doc output must begin with "{\rtf1", the start of an RTF document.
        EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << name;
        EXPECT_NE(rtf.find("Paper " + name), std::string::npos);
    }
    // Borrowed settings are not written back, and the private temporary folders are gone.
    EXPECT_FALSE(UserValue("OutWP", "mode"));
    EXPECT_FALSE(UserValue("PDFtoWP_OUTFolder", "outpath-0"));
    EXPECT_FALSE(UserValue("SaveFolder", "same"));
    // rmdir fails on a folder that still holds anything, so success shows that nothing was left in
    // TMPDIR.
    EXPECT_EQ(::rmdir(file("tmp").c_str()), 0) << "a temporary folder was left behind";
}

// Only stored settings choose the run: mode 2 gives the .xls output and the stored folder receives
// it. CheckON 0 lets the existing in.xls be replaced without a prompt. The recording converter's
// output, "converted " and the source path, shows that it ran.
TEST_F(DropconvProgramTest, DefaultsComeFromTheStoredSettings) {
    UseRecordingConverter();
    ASSERT_EQ(::mkdir(file("chosen").c_str(), 0700), 0);
    SetInt("OutWP", "mode", 2);
    SetInt("SaveFolder", "same", 1);
    SetString(Platform::HiveRoot::CurrentUser, "PDFtoWP_OUTFolder", "outpath-0",
              file("chosen") + "/");
    SetInt("CheckExistSameFile", "CheckON", 0);
    writeFile(file("chosen/in.xls"), "existing");
    const std::string source = MakePdf("in.pdf", "x");
    const Outcome outcome = Run({source});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(readFile(file("chosen/in.xls")), "converted " + source + "\n"); // not asked
    // The stored mode is read back unchanged, as the four bytes SetInt wrote.
    EXPECT_EQ(UserValue("OutWP", "mode"), std::string("\x02\0\0\0", 4));
}

TEST_F(DropconvProgramTest, AnswersPromptsFromStandardInput) {
    UseRealConverters();
    const std::string report = MakePdf("report.pdf", "Report text");
    writeFile(file("report.txt"), "keep");
    const std::string plainLocked = file("locked.pdf");
    TestFixtures::qpdfEncrypt(MakePdf("locked-src.pdf", "Locked text"), plainLocked, "user",
                              "owner", {"--modify=none"});
    const std::string skipped = file("skipped.pdf");
    TestFixtures::qpdfEncrypt(MakePdf("skipped-src.pdf", "Skipped"), skipped, "u2", "o2", {});
    // Rename the report; open and editing password of the locked file; the end of input
    // cancels the last password prompt.
    const Outcome outcome = Run({"--format", "txt", "--ask", report, plainLocked, skipped},
                                "r\nreport-new\nuser\nowner\n");
    // Exit code 1 because skipped.pdf was cancelled, though the other two converted.
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_EQ(
        outcome.out,
        Lines({"変換元ファイル：report.pdf", "変換先ファイル：report-new.txt", kDone, kSeparator,
               "変換元ファイル：locked.pdf", "変換先ファイル：locked.txt", kDone, kSeparator,
               "変換元ファイル：skipped.pdf", "変換先ファイル：skipped.txt", "変換キャンセル"}));
    // The clashing report.txt is left alone, and the text goes to the new name.
    EXPECT_EQ(readFile(file("report.txt")), "keep");
    EXPECT_NE(readFile(file("report-new.txt")).find("Report text"), std::string::npos);
    EXPECT_NE(readFile(file("locked.txt")).find("Locked text"), std::string::npos);
    EXPECT_NE(outcome.err.find("編集用パスワードを入力してください"), std::string::npos);
    // Prompts go to standard error, so a password echoed there would show up as "owner\n".
    EXPECT_EQ(outcome.err.find("owner\n"), std::string::npos) << "a password was echoed";
}

// A password the store cannot hold (a character outside code page 932, more than 32 bytes)
// is refused with the reason and asked for again, never cut; a Japanese one converts.
TEST_F(DropconvProgramTest, APasswordTheStoreCannotHoldIsAskedForAgain) {
    UseRealConverters();
    const std::string locked = file("nihongo.pdf");
    TestFixtures::qpdfEncrypt(MakePdf("nihongo-src.pdf", "Japanese text"), locked, "日本語の鍵",
                              "owner", {});
    // Three answers in turn: "café" fails on é, and 33 ASCII bytes exceed the limit. The Japanese
    // password, five full-width characters, fits within the 16 full-width characters the message
    // allows.
    const Outcome outcome =
        Run({"--format", "txt", locked}, "café\n" + std::string(33, 'x') + "\n日本語の鍵\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("「é」はパスワードに使えない文字です"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("パスワードは半角32文字（全角16文字）までです。"), std::string::npos)
        << outcome.err;
    EXPECT_NE(readFile(file("nihongo.txt")).find("Japanese text"), std::string::npos);
}

class DropconvStopSignalTest : public DropconvProgramTest,
                               public ::testing::WithParamInterface<int> {};

TEST_P(DropconvStopSignalTest, StopsTheConverterAndTheRun) {
    UseRecordingConverter();
    const std::vector<std::string> paths = {MakePdf("1.pdf", "x"), MakePdf("2-sleep.pdf", "x"),
                                            MakePdf("3.pdf", "x")};
    const pid_t pid = Start({"--format", "txt", paths[0], paths[1], paths[2]}, "");
    // Waits up to 60 seconds until the log shows a second launch, so the signal comes after the
    // converter for 2-sleep.pdf has started.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (Launches().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(Launches().size(), 2u);
    ::kill(pid, GetParam());
    const Outcome outcome = Finish(pid);
    // The first file keeps its done line, and the second ends with 変換中止 and no separator. 3.pdf
    // never gets a launch, as the final count of two confirms.
    EXPECT_EQ(outcome.exitCode, 130);
    EXPECT_EQ(outcome.out,
              Lines({"変換元ファイル：1.pdf", "変換先ファイル：1.txt", kDone, kSeparator,
                     "変換元ファイル：2-sleep.pdf", "変換先ファイル：2-sleep.txt", "変換中止"}));
    const std::string sleeper = Launches()[1];
    // The second log line holds a tab after the marker string, followed by the converter's process
    // id. kill with signal 0 only checks that the process exists, and here it must fail.
    const std::size_t pidField = sleeper.find('\t', sleeper.find("NxbbadXzbobtu")) + 1;
    EXPECT_NE(::kill(std::stoi(sleeper.substr(pidField)), 0), 0) << "the converter still runs";
    EXPECT_EQ(Launches().size(), 2u);
}

// Each of the three signals must end the run the same way, with exit code 130.
INSTANTIATE_TEST_SUITE_P(Signals, DropconvStopSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST_F(DropconvProgramTest, SigintDuringAPromptCancelsItAndEndsTheRun) {
    UseRecordingConverter();
    const std::vector<std::string> paths = {MakePdf("a.pdf", "x"), MakePdf("b.pdf", "x")};
    writeFile(file("a.txt"), "old");
    // Standard input stays open without an answer, as a user who has not typed yet.
    const std::string fifo = file("answers");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading and writing, the FIFO keeps a writer while the test holds this
    // descriptor, so the child's read waits instead of seeing end of input, and this open does not
    // wait for a reader.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const pid_t pid = Start({"--format", "txt", "--ask", paths[0], paths[1]}, "", fifo);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Polls standard error for "[o]", taken as the sign that the prompt for a.txt is showing,
    // giving up after 60 seconds.
    while (readFile(file("stderr")).find("[o]") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ::kill(pid, SIGINT);
    const Outcome outcome = Finish(pid);
    ::close(writer);
    EXPECT_EQ(outcome.exitCode, 130) << outcome.err;
    // The prompt is cancelled for a.pdf, b.pdf is never reached, no converter is launched, and
    // a.txt keeps its old content.
    EXPECT_EQ(outcome.out,
              Lines({"変換元ファイル：a.pdf", "変換先ファイル：a.txt", "変換キャンセル"}));
    EXPECT_TRUE(Launches().empty());
    EXPECT_EQ(readFile(file("a.txt")), "old");
}

TEST_F(DropconvProgramTest, AClosedOutputPipeDoesNotCutTheRunShort) {
    UseRecordingConverter();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ::close(pipeFds[0]); // nobody reads the progress lines
    const std::vector<std::string> paths = {MakePdf("a.pdf", "x"), MakePdf("b.pdf", "x")};
    // The write end becomes the child's standard output, and the parent closes its copy right
    // after the spawn. The pipe then has no reader, and the progress lines cannot be delivered
    // while both files still convert.
    const pid_t pid = Start({"--format", "txt", paths[0], paths[1]}, "", "", pipeFds[1]);
    ::close(pipeFds[1]);
    const Outcome outcome = Finish(pid);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(Launches().size(), 2u);
    EXPECT_EQ(readFile(file("b.txt")), "converted " + paths[1] + "\n");
}

TEST_F(DropconvProgramTest, RefusesToRunBesideAnotherInstance) {
    UseRecordingConverter();
    const std::string source = MakePdf("a.pdf", "x");
    // This process takes the named lock first; dropconv then finds it held and ends with exit code
    // 2 before converting anything.
    Platform::NamedMutex window("DropverterApp_PDF3");
    ASSERT_TRUE(window.isOwned());
    const Outcome outcome = Run({source});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("running"), std::string::npos);
    EXPECT_TRUE(outcome.out.empty());
    EXPECT_TRUE(Launches().empty());
}

TEST_F(DropconvProgramTest, ExitCodesOfRunsThatConvertNotEverything) {
    UseRecordingConverter();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    writeFile(file("notes.txt"), "no pdf");
    const std::vector<Case> cases = {
        {"converter error", {MakePdf("ok.pdf", "x"), MakePdf("bad-exit16.pdf", "x")}, 1, ""},
        {"nothing to convert", {file("notes.txt")}, 1, "PDF"},
        {"missing output folder",
         {"--out-dir", file("nowhere"), MakePdf("c.pdf", "x")},
         1,
         "指定された保存先フォルダは存在しません"},
        {"the output would be the source",
         {"--format", "txt", "--same-folder", MakePdf("self.txt", "x")},
         1,
         "self.txt: the output would replace the source itself"},
        {"usage error", {"--format", "pdf", file("c.pdf")}, 2, "usage"},
        {"no files", {"--ask"}, 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
        // An empty message always matches, since find("") returns 0, so the converter error case
        // checks only the exit code. Usage errors exit 2 and the other failures 1.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

TEST_F(DropconvProgramTest, QuietPrintsOnlyTheFilesThatDidNotConvertWithTheirReasons) {
    UseRecordingConverter();
    writeFile(file("notes.txt"), "no pdf");
    const Outcome outcome =
        Run({"--quiet", "--format", "txt", MakePdf("fine.pdf", "x"), MakePdf("bad-exit16.pdf", "x"),
             file("notes.txt"), MakePdf("self.txt", "x")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    // Standard error lists the three failures in argument order, each with its reason. The status
    // inside a reason is hexadecimal, as the JSON test shows with status 0x40 written "status 40".
    EXPECT_EQ(
        outcome.err,
        Lines({"dropconv: " + file("bad-exit16.pdf") +
                   ": the converter could not be started, or was started wrongly (status 10)",
               "dropconv: " + file("notes.txt") + ": not a PDF file",
               "dropconv: " + file("self.txt") + ": the output would replace the source itself"}));
    EXPECT_EQ(readFile(file("fine.txt")), "converted " + file("fine.pdf") + "\n");
}

// The JSON lines of a run with their seconds taken out, since those vary.
std::vector<std::string> JsonLinesWithoutSeconds(const std::string& out) {
    static const std::regex seconds(R"(,"seconds":[0-9]+\.[0-9]{3}\})");
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(std::regex_search(line, seconds)) << line;
        lines.push_back(std::regex_replace(line, seconds, "}"));
    }
    return lines;
}

TEST_F(DropconvProgramTest, JsonGivesOneObjectPerFileWithTheReasonOfEachRealFailure) {
    UseRealConverters();
    const std::string good = MakePdf("good.pdf", "Good text");
    const std::string damaged = file("damaged.pdf");
    writeFile(damaged, "%PDF-1.4\nthe rest is not a PDF at all\n");
    const std::string cancelled = file("cancelled.pdf");
    TestFixtures::qpdfEncrypt(MakePdf("c-src.pdf", "C"), cancelled, "user", "owner", {});
    const std::string wrong = file("wrong.pdf");
    TestFixtures::qpdfEncrypt(MakePdf("w-src.pdf", "W"), wrong, "user", "owner", {});
    const std::string self = file("self.txt");
    writeFile(self, TestFixtures::makeTextPdf({{"Self"}}));
    writeFile(file("notes.txt"), "no PDF");
    // A name that is not UTF-8 (CP932 for 報告).
    const std::string cp932 = MakePdf("\x95\xf1\x8d\x90.pdf", "CP932 name");

    // wrong.pdf gets "nope", then the end of input, which cancelled.pdf meets at once.
    const Outcome outcome = Run({"--json", "--format", "txt", "--no-ask", good, damaged, wrong,
                                 cancelled, self, file("notes.txt"), cp932},
                                "nope\n");
    // Exit 1 because only good.pdf and the CP932-named file convert. Standard output carries just
    // the seven JSON lines, one per file in argument order.
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    const std::vector<std::string> lines = JsonLinesWithoutSeconds(outcome.out);
    ASSERT_EQ(lines.size(), 7u) << outcome.out;
    const std::string folder = m_dir.path();
    const auto object = [&](const std::string& source, const std::string& output,
                            const std::string& outcomeName, const std::string& reason, int status) {
        return R"({"source":")" + source + R"(","output":")" + output + R"(","outcome":")" +
               outcomeName + R"(","reason":)" + reason + R"(,"status":)" + std::to_string(status) +
               "}";
    };
    EXPECT_EQ(lines[0], object(good, file("good.txt"), "converted", "null", 0));
    // The damaged file's reason goes on with detail that is not fixed, so only its start is
    // compared.
    EXPECT_EQ(lines[1].rfind(R"({"source":")" + damaged + R"(","output":")" + file("damaged.txt") +
                                 R"(","outcome":"refused","reason":"damaged or unreadable: )",
                             0),
              0u)
        << lines[1];
    EXPECT_EQ(lines[2], object(wrong, file("wrong.txt"), "cancelled",
                               R"("wrong password; the prompt was cancelled")", 0));
    EXPECT_EQ(lines[3], object(cancelled, file("cancelled.txt"), "cancelled",
                               R"("the password prompt was cancelled")", 0));
    // self.txt is refused because its output would be itself, with status 4 in its object.
    EXPECT_EQ(lines[4],
              object(self, self, "refused", R"("the output would replace the source itself")", 4));
    // notes.txt has no output path, so output is null.
    EXPECT_EQ(lines[5],
              R"({"source":")" + file("notes.txt") +
                  R"(","output":null,"outcome":"refused","reason":"not a PDF file","status":0})");
    // The non-UTF-8 name appears in JSON as lone surrogates, while the file itself is written
    // under the raw bytes, as read back at the end.
    EXPECT_EQ(lines[6],
              object(folder + R"(/\udc95\udcf1\udc8d\udc90.pdf)",
                     folder + R"(/\udc95\udcf1\udc8d\udc90.txt)", "converted", "null", 0));

    // No progress line on standard output; every file that did not convert is named on
    // standard error with its reason.
    EXPECT_EQ(outcome.out.find("変換"), std::string::npos);
    for (const std::string& failed : {damaged, cancelled, wrong, self, file("notes.txt")})
        EXPECT_NE(outcome.err.find("dropconv: " + failed + ": "), std::string::npos) << failed;
    EXPECT_EQ(outcome.err.find("dropconv: " + good), std::string::npos);
    EXPECT_NE(readFile(file("good.txt")).find("Good text"), std::string::npos);
    EXPECT_NE(readFile(folder + "/\x95\xf1\x8d\x90.txt").find("CP932 name"), std::string::npos);
}

TEST_F(DropconvProgramTest, JsonReasonsOfTheConvertersExitBits) {
    UseRecordingConverter();
    struct Case {
        const char* name;
        const char* outcome;
        const char* reason;
        int status;
    };
    // Each file's name gives the case expected of the converter. The JSON status is the number
    // kept, and the reason prints it in hexadecimal, so 0x40 reads "status 40". exit200 expects
    // the same reason and status 0x40 as exit64.
    const std::vector<Case> cases = {
        {"ok.pdf", "converted", "null", 0},
        {"a-exit64.pdf", "error",
         R"j("the converter could not read the source: missing, not a PDF or damaged (status 40)")j",
         0x40},
        {"b-exit128.pdf", "error",
         R"j("wrong password, or the document forbids copying its text (status 80)")j", 0x80},
        {"c-exit8.pdf", "error", R"j("the converter could not convert the text (status 8)")j", 8},
        {"d-exit4.pdf", "error", R"j("the converter could not write the output (status 4)")j", 4},
        {"e-exit200.pdf", "error",
         R"j("the converter could not read the source: missing, not a PDF or damaged (status 40)")j",
         0x40},
        {"f-exit32.pdf", "stopped", R"j("stopped")j", 32},
        {"g.pdf", "stopped", R"j("not reached: the run was stopped")j", 0},
    };
    // f-exit32 is reported stopped with status 32, and g.pdf after it is never reached, which
    // gives the run exit code 1.
    std::vector<std::string> arguments = {"--json", "--format", "txt"};
    for (const Case& c : cases)
        arguments.push_back(MakePdf(c.name, "x"));
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    const std::vector<std::string> lines = JsonLinesWithoutSeconds(outcome.out);
    ASSERT_EQ(lines.size(), cases.size()) << outcome.out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string source = file(c.name);
        // The output name swaps the last four characters, ".pdf", for ".txt".
        const std::string output = source.substr(0, source.size() - 4) + ".txt";
        EXPECT_EQ(lines[i], R"({"source":")" + source + R"(","output":")" + output +
                                R"(","outcome":")" + c.outcome + R"(","reason":)" + c.reason +
                                R"(,"status":)" + std::to_string(c.status) + "}");
    }
}

// No AppPath is stored, so dropconv reports the missing installation on standard error and ends
// with exit code 1 and no output.
TEST_F(DropconvProgramTest, WithoutAnInstallationItSaysSoAndEnds) {
    const Outcome outcome = Run({MakePdf("a.pdf", "x")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(
        outcome.err.find("登録情報が見つかりませんでした。再度インストールを行ってください。"),
        std::string::npos);
    EXPECT_TRUE(outcome.out.empty());
}

} // namespace
