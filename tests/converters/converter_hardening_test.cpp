// The converter against hostile sources and outputs: its own source as output, non-regular
// sources, documents without readable pages, sources changed while converted, resource
// limits, a killed converter, and paths at the platform's limits.
#include "converter_harness.h"
#include "hostile_pdf.h"
#include "pdf_builder.h"
#include "resource_limits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestFixtures;
using namespace TestSupport;

namespace {

// Exit codes the converter programs end with, one bit each; every check expects exactly one of
// them.
constexpr int kCannotWrite = 0x04;
constexpr int kConversionFailed = 0x08;
constexpr int kUnreadable = 0x40;

// One page with a Latin line and a Japanese line; the checks search the output for the Latin one.
const std::vector<std::vector<std::string>> kPages = {{"Hardening sample", "日本語"}};

std::string outtxt() {
    return ConverterHarness::program("Outtxt.exe");
}

// The test folder listing without the private hive and its companion files (any name beginning
// with "user.hive") and without the harness's scratch folder, which leaves only what the test and
// the converter made.
std::vector<std::string> entriesWithoutHive(const ConverterHarness& h) {
    std::vector<std::string> names = ConverterHarness::folderEntries(h.dir().path());
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) {
                                   return name.rfind("user.hive", 0) == 0 || name == "scratch";
                               }),
                names.end());
    return names;
}

// The harness environment plus the two limit variables, set to the decimal strings the tests pass.
std::vector<std::string> withLimits(const ConverterHarness& h, const std::string& memoryMiB,
                                    const std::string& cpuSeconds) {
    std::vector<std::string> env = h.environment();
    env.push_back("DROPVERTER_CONVERTER_MEMORY_MB=" + memoryMiB);
    env.push_back("DROPVERTER_CONVERTER_CPU_SECONDS=" + cpuSeconds);
    return env;
}

// Five spellings of the source used as the output: the same path, one through "." and one through
// "sub/..", a hard link and a symbolic link. Each must be refused with kCannotWrite while the
// source keeps its bytes, and the final listing shows that no output or temporary file was made.
TEST(ConverterHardeningTest, SourceIsNeverItsOwnOutput) {
    ConverterHarness h;
    const std::string pdf = makeTextPdf(kPages);
    const std::string source = h.file("report.txt");
    writeFile(source, pdf);
    // The hard link reaches the same file as the source, although its path shares no spelling with
    // the source's path.
    ASSERT_EQ(::link(source.c_str(), h.file("hard link.txt").c_str()), 0);
    ASSERT_EQ(::symlink(source.c_str(), h.file("symbolic link.txt").c_str()), 0);
    std::filesystem::create_directory(h.file("sub"));
    const std::vector<std::string> outputs = {
        source,
        h.dir().path() + "/./report.txt",
        h.dir().path() + "/sub/../report.txt",
        h.file("hard link.txt"),
        h.file("symbolic link.txt"),
    };
    for (const std::string& output : outputs) {
        SCOPED_TRACE(output);
        const ExitStatus status = h.convert(outtxt(), source, output);
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, kCannotWrite);
        EXPECT_EQ(readFile(source), pdf) << "the source is untouched";
    }
    EXPECT_EQ(entriesWithoutHive(h), (std::vector<std::string>{"hard link.txt", "report.txt", "sub",
                                                               "symbolic link.txt"}));
}

// 0755 adds execute bits and 0604 gives others read access without giving it to the group, so the
// converter has to carry the old mode over rather than derive a new one.
TEST(ConverterHardeningTest, ReplacedOutputKeepsItsPermissionBits) {
    ConverterHarness h;
    writeFile(h.file("sample.pdf"), makeTextPdf(kPages));
    for (const mode_t mode : {0600, 0640, 0604, 0755}) {
        SCOPED_TRACE(mode);
        const std::string output = h.file("out-" + std::to_string(mode) + ".txt");
        writeFile(output, "old");
        ASSERT_EQ(::chmod(output.c_str(), mode), 0);
        ASSERT_EQ(h.convert(outtxt(), h.file("sample.pdf"), output).code, 0);
        struct stat info {};
        ASSERT_EQ(::stat(output.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_NE(readFile(output).find("Hardening sample"), std::string::npos);
    }
}

// Three sources that are not regular files; the socket has to be bound so that a file of that name
// exists in the folder.
TEST(ConverterHardeningTest, SourcesThatAreNotRegularFilesAreRefusedAtOnce) {
    ConverterHarness h;
    ASSERT_EQ(::mkfifo(h.file("pipe.pdf").c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = h.file("socket.pdf");
    // The path and its terminating zero must fit in sun_path before strcpy copies it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const std::string& source : {h.file("pipe.pdf"), socketPath, std::string("/dev/zero")}) {
        SCOPED_TRACE(source);
        const std::string output = h.file("out.txt");
        // A converter that waited for a writer would never end; the harness would hang here.
        const ExitStatus status = h.convert(outtxt(), source, output);
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, kUnreadable);
        EXPECT_FALSE(fileExists(output));
    }
    ::close(listener);
}

TEST(ConverterHardeningTest, DocumentWithoutReadablePagesIsAnError) {
    struct Case {
        const char* name;
        std::string pages;
    };
    // Builds the smallest document the cases need: a catalog as object 1, the given page tree
    // dictionary as object 2, and a cross-reference table whose offsets are exact byte positions.
    // Object 1 starts at 9, right after the 9-byte "%PDF-1.4\n" header. Each table line is 20
    // bytes (ten digits, blank, five digits, blank, flag, blank, newline), so the two lines take
    // 40 bytes of the 64-byte buffer.
    const auto pdf = [](const std::string& pages) {
        const std::string catalog = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        std::string body = "%PDF-1.4\n" + catalog;
        const std::size_t second = body.size();
        body += "2 0 obj\n" + pages + "\nendobj\n";
        const std::size_t xref = body.size();
        char entries[64];
        std::snprintf(entries, sizeof entries, "%010d 00000 n \n%010zu 00000 n \n", 9, second);
        return body + "xref\n0 3\n0000000000 65535 f \n" + entries +
               "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
               "\n%%EOF\n";
    };
    // None of these trees leads to a page: an empty list that claims three pages, a list whose one
    // entry refers to an object 9 the file lacks, and an empty tree that claims none.
    const std::vector<Case> cases = {
        {"claims three, has none", "<< /Type /Pages /Kids [] /Count 3 >>"},
        {"claims two, kid missing", "<< /Type /Pages /Kids [9 0 R] /Count 2 >>"},
        {"claims none", "<< /Type /Pages /Kids [] /Count 0 >>"},
    };
    ConverterHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(h.file("empty.pdf"), pdf(c.pages));
        const ExitStatus status = h.convert(outtxt(), h.file("empty.pdf"), h.file("empty.txt"));
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, kUnreadable);
        EXPECT_FALSE(fileExists(h.file("empty.txt")));
    }
}

TEST(ConverterHardeningTest, SourceChangedDuringTheConversionGivesNoOutput) {
    struct Case {
        const char* name;
        std::function<void(const std::string& source)> change;
    };
    // Each change alters what the path names or what stat reports for it: a larger size, a new
    // modification time, a different file renamed over the path, or no file at all.
    const std::vector<Case> cases = {
        {"bytes appended",
         [](const std::string& source) {
             FILE* file = std::fopen(source.c_str(), "ab");
             std::fputs("\n% appended\n", file);
             std::fclose(file);
         }},
        {"modification time changed",
         [](const std::string& source) {
             // UTIME_OMIT leaves the access time as it is, while the second entry sets the
             // modification time to 1000000000 seconds after the epoch.
             const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             ::utimensat(AT_FDCWD, source.c_str(), times, 0);
         }},
        {"replaced by another file",
         [](const std::string& source) {
             // The replacement is itself a valid document, so only the change of file, not its
             // content, reveals the swap.
             writeFile(source + ".new", makeTextPdf(kPages));
             std::filesystem::rename(source + ".new", source);
         }},
        {"removed", [](const std::string& source) { std::filesystem::remove(source); }},
    };
    ConverterHarness h;
    const std::vector<std::string> env = withLimits(h, "0", "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = h.file("busy.pdf");
        const std::string output = h.file("busy.txt");
        // Rewritten in every round, because the previous change appended to, replaced or removed
        // the source.
        writeFile(source, makeBusyPagePdf(16u << 20));
        // Started directly rather than through convert so that the test can signal the running
        // process; the arguments follow the layout that convert uses.
        ChildProcess child({outtxt(), ConverterHarness::kCommandKey, source, output}, &env);
        // Held still while the source changes, so the change lands within the conversion.
        ASSERT_TRUE(ConverterHarness::waitUntilWriting(child, h.dir().path()))
            << "the converter never wrote";
        child.signal(SIGSTOP);
        c.change(source);
        child.signal(SIGCONT);
        // A normal exit with kUnreadable is required, so the converter has to detect a change made
        // after it began writing.
        const ExitStatus status = child.wait();
        ASSERT_TRUE(status.exited) << "signal " << status.signal;
        EXPECT_EQ(status.code, kUnreadable);
        EXPECT_FALSE(fileExists(output));
    }
    // Compared name by name because the last case removes busy.pdf, which can leave the listing
    // empty.
    for (const std::string& name : entriesWithoutHive(h)) {
        EXPECT_TRUE(name == "busy.pdf") << "left behind: " << name;
    }
}

TEST(ConverterHardeningTest, HostileDocumentsEndAsCleanErrors) {
    struct Case {
        const char* name;
        std::string pdf;
        std::string memoryMiB;
        std::string cpuSeconds;
    };
    // Each case sets one limit and passes "0" for the other; the vector is not const so that the
    // second case can be added below.
    std::vector<Case> cases = {
        {"busy page, one second of processor time", makeBusyPagePdf(std::size_t{1} << 30), "0",
         "1"},
    };
    if (!Converter::kAddressSanitizer) {
        // AddressSanitizer needs an unlimited address space, so the converter sets no limit.
        cases.push_back({"a string of a gigabyte in 256 MiB",
                         makeHugeStringPdf(std::size_t{1} << 30), "256", "0"});
    }
    ConverterHarness h;
    writeFile(h.file("good.pdf"), makeTextPdf(kPages));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.pdf.size(), std::size_t{5} << 20) << "small on disk";
        writeFile(h.file("hostile.pdf"), c.pdf);
        const std::vector<std::string> env = withLimits(h, c.memoryMiB, c.cpuSeconds);
        const ExitStatus status =
            h.convert(outtxt(), h.file("hostile.pdf"), h.file("hostile.txt"), {}, &env);
        // A converter ended by a signal fails this check; the run must end in a normal exit with
        // kConversionFailed and no output file.
        ASSERT_TRUE(status.exited) << "signal " << status.signal;
        EXPECT_EQ(status.code, kConversionFailed);
        EXPECT_FALSE(fileExists(h.file("hostile.txt")));
        // The same limits leave a real document alone.
        EXPECT_EQ(h.convert(outtxt(), h.file("good.pdf"), h.file("good.txt"), {}, &env).code, 0);
    }
    // hostile.txt never appears, while good.txt exists from the successful runs under the same
    // limits.
    EXPECT_EQ(entriesWithoutHive(h),
              (std::vector<std::string>{"good.pdf", "good.txt", "hostile.pdf"}));
}

// SIGKILL cannot be caught, so the converter gets no chance to clean up. The previous output must
// still read "previous", and the listing passes only when the unfinished output left no name in
// the folder.
TEST(ConverterHardeningTest, KilledConverterLeavesNoPartialFile) {
    ConverterHarness h;
    const std::string source = h.file("busy.pdf");
    writeFile(source, makeBusyPagePdf(std::size_t{1} << 30));
    const std::string output = h.file("busy.txt");
    writeFile(output, "previous");
    const std::vector<std::string> env = withLimits(h, "0", "0");
    ChildProcess child({outtxt(), ConverterHarness::kCommandKey, source, output}, &env);
    ASSERT_TRUE(ConverterHarness::waitUntilWriting(child, h.dir().path()));
    child.signal(SIGKILL);
    const ExitStatus status = child.wait();
    // Confirms that the kill ended the converter, not a normal exit, so the checks below cover the
    // killed case.
    ASSERT_FALSE(status.exited);
    EXPECT_EQ(readFile(output), "previous");
    EXPECT_EQ(entriesWithoutHive(h), (std::vector<std::string>{"busy.pdf", "busy.txt"}));
}

TEST(ConverterHardeningTest, PathsAtThePlatformLimitsCanBeWritten) {
    ConverterHarness h;
    const std::string source = h.file("sample.pdf");
    writeFile(source, makeTextPdf(kPages));
    // A folder path so long that only a short name fits below PATH_MAX.
    std::string deep = h.dir().path();
    // Adds 200-byte folders while one more still leaves room for a separator and 16 bytes, so
    // afterwards PATH_MAX - 218 <= deep.size() < PATH_MAX - 17.
    while (deep.size() + 1 + 200 + 1 + 16 < PATH_MAX) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0) << deep.size();
    }
    // The whole path is deep.size() + 1 + (PATH_MAX - 6 - deep.size()) + 4 = PATH_MAX - 1 bytes,
    // which leaves room for the terminating zero; by the bounds above, its name is between 16 and
    // 216 bytes long.
    const std::string nearLimit =
        deep + "/" + std::string(PATH_MAX - 2 - deep.size() - 4, 'n') + ".txt";
    ASSERT_EQ(nearLimit.size(), std::size_t{PATH_MAX - 1});
    const std::vector<std::string> outputs = {
        h.file(std::string(246, 'x') + ".txt"), // a 250-byte file name
        h.file(std::string(251, 'y') + ".txt"), // the longest one, 255 bytes
        nearLimit,
        deep + "/o.txt",
    };
    for (const std::string& output : outputs) {
        SCOPED_TRACE(output.size());
        const ExitStatus status = h.convert(outtxt(), source, output);
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, 0);
        EXPECT_NE(readFile(output).find("Hardening sample"), std::string::npos);
    }
}

} // namespace
