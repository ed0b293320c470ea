/*
 * Runs the text and RTF converter programs end to end through ConverterHarness and checks their
 * exit codes, their output bytes and the test folder's listing. Most tests write a sample document
 * with makeTextPdf, may store option records in the private hive, run one program, and then decode
 * or search its output. Option records stay in the hive across the runs of one test, so the order
 * of cases matters where a test stores records between runs. Invocation errors, unreadable
 * sources, unwritable targets and a stop by SIGTERM must each end with their own exit code and
 * leave no output or temporary file behind.
 */
#include "converter_harness.h"
#include "pdf_builder.h"

#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

using namespace TestFixtures;
using namespace TestSupport;

namespace {

// Exit codes of the converter programs, one bit each.
constexpr int kCannotWrite = 0x04;
constexpr int kBadInvocation = 0x10;
constexpr int kAborted = 0x20;
constexpr int kUnreadable = 0x40;
constexpr int kWrongPassword = 0x80;

// The third line holds the RTF special characters {, } and \, and 한 on the second page is the
// character that the Shift-JIS output replaces with '?'.
const std::vector<std::vector<std::string>> kSamplePages = {
    {"Hello converter", "日本語のテキスト", "Fish & <chips> {braces} back\\slash"},
    {"Second page", "全角ＡＢＣ", "한"},
};

std::string writeSample(const ConverterHarness& h, const std::string& name = "sample.pdf") {
    const std::string path = h.file(name);
    writeFile(path, makeTextPdf(kSamplePages));
    return path;
}

// Converts bytes in the named ICU charset to UTF-8, so that the checks can use this file's UTF-8
// literals.
std::string decode(const std::string& bytes, const char* encoding) {
    std::string utf8;
    icu::UnicodeString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding)
        .toUTF8String(utf8);
    return utf8;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Adds the scratch folder that every harness creates and sorts both sides, so callers list only
// the names they expect, in any order.
void expectOnlyEntries(const ConverterHarness& h, const std::vector<std::string>& names) {
    std::vector<std::string> expected = names;
    expected.push_back("scratch");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> actual = ConverterHarness::folderEntries(h.dir().path());
    actual.erase(std::remove_if(actual.begin(), actual.end(),
                                [](const std::string& name) {
                                    // the hive and its journal exist once something read it
                                    return name.rfind("user.hive", 0) == 0;
                                }),
                 actual.end());
    EXPECT_EQ(actual, expected);
}

TEST(ConverterProgramTest, TextInEachEncoding) {
    struct Case {
        const char* name;
        int code; // -1: no record stored
        const char* icuName;
        std::string byteOrderMark;
    };
    // "nothing stored" must come first, because each stored record stays in the hive for the later
    // cases and only the first run sees no record at all; code 6 is expected to fall back to
    // Shift-JIS.
    const std::vector<Case> cases = {
        {"nothing stored: Shift-JIS", -1, "windows-932", ""},
        {"Shift-JIS", 1, "windows-932", ""},
        {"UTF-8", 5, "UTF-8", ""},
        {"UTF-16 big endian", 4, "UTF-16BE", "\xFE\xFF"},
        {"UTF-16 little endian", 10, "UTF-16LE", "\xFF\xFE"},
        {"unknown code: Shift-JIS", 6, "windows-932", ""},
    };
    ConverterHarness h;
    const std::string source = writeSample(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.code >= 0) {
            h.storeTextEncoding(static_cast<std::uint32_t>(c.code));
        }
        // The code in the name gives each case its own file; -1 gives "out--1.txt".
        const std::string output = h.file(std::string("out-") + std::to_string(c.code) + ".txt");
        const ExitStatus status =
            h.convert(ConverterHarness::program("Outtxt.exe"), source, output);
        ASSERT_TRUE(status.exited);
        ASSERT_EQ(status.code, 0);
        const std::string bytes = readFile(output);
        // The byte order mark, if any, must lead the file, and it is cut off before decoding.
        ASSERT_EQ(bytes.substr(0, c.byteOrderMark.size()), c.byteOrderMark);
        const std::string text = decode(bytes.substr(c.byteOrderMark.size()), c.icuName);
        // Every line must end in CR LF.
        for (const char* part :
             {"Hello converter\r\n", "日本語のテキスト\r\n",
              "Fish & <chips> {braces} back\\slash\r\n", "Second page\r\n", "全角ＡＢＣ\r\n"}) {
            EXPECT_TRUE(contains(text, part)) << part << " in:\n" << text;
        }
        const bool shiftJis = std::string(c.icuName) == "windows-932";
        // Shift-JIS has no 한, so the text holds '?' in its place; the Unicode encodings keep the
        // character.
        EXPECT_TRUE(contains(text, shiftJis ? "?" : "한")) << text;
        if (shiftJis) {
            EXPECT_TRUE(contains(bytes, "\x93\xFA\x96\x7B\x8C\xEA")) << "日本語 in Shift-JIS";
        }
    }
}

TEST(ConverterProgramTest, OutputHasTheModeOfANewFile) {
    ConverterHarness h;
    const std::string output = h.file("out.txt");
    ASSERT_EQ(h.convert(ConverterHarness::program("Outtxt.exe"), writeSample(h), output).code, 0);
    struct stat info {};
    ASSERT_EQ(::stat(output.c_str(), &info), 0);
    // umask can only be read by setting it, so it is set to 0 and put back at once; with a mask of
    // 022 the expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST(ConverterProgramTest, WordAndIchitaroWriteRtf) {
    ConverterHarness h;
    const std::string source = writeSample(h);
    for (const char* program : {"Outdoc.exe", "Outjtd.exe"}) {
        SCOPED_TRACE(program);
        const std::string output = h.file(std::string(program) + ".rtf");
        ASSERT_EQ(h.convert(ConverterHarness::program(program), source, output).code, 0);
        const std::string rtf = readFile(output);
        // rfind from position 0 tests for a prefix: the document must start with {\rtf1.
        EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0U);
        EXPECT_TRUE(contains(rtf, "Hello converter"));
        // 日本語 as signed 16-bit Unicode escapes (語, U+8A9E, is negative), each followed by
        // its two code page 932 bytes; 한 (U+D55C) is not in the code page: '?' stands in.
        EXPECT_TRUE(contains(rtf, "\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b\\u-30050\\'8c\\'ea"));
        EXPECT_TRUE(contains(rtf, "\\uc1\\u-10916?"));
        EXPECT_TRUE(contains(rtf, "Fish & <chips> \\{braces\\} back\\\\slash"));
        EXPECT_TRUE(contains(rtf, "\\sect\\sectd"));
        // The braces in the sample are escaped in pairs, so the counts stay equal only if every
        // group the converter opens is also closed.
        EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{') - std::count(rtf.begin(), rtf.end(), '}'),
                  0);
    }
}

TEST(ConverterProgramTest, VerticalWritingOptionMakesVerticalSections) {
    ConverterHarness h;
    const std::string vertical = h.file("vertical.pdf");
    writeFile(vertical, makeTextPdf({{"縦書きの文章", "二行目"}}, Writing::Vertical));
    const std::string horizontal = writeSample(h);
    struct Case {
        const char* name;
        std::string source;
        std::uint32_t flag;
        bool expected;
    };
    // Only a vertical source with a non-zero flag is expected to give vertical sections; each run
    // overwrites the one stored record, so the cases do not carry over into each other.
    const std::vector<Case> cases = {
        {"vertical PDF, option on", vertical, 1, true},
        {"vertical PDF, any non-zero word", vertical, 7, true},
        {"vertical PDF, option off", vertical, 0, false},
        {"horizontal PDF, option on", horizontal, 1, false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.storeVerticalWriting(c.flag);
        const std::string output = h.file("out" + std::to_string(run++) + ".doc");
        ASSERT_EQ(h.convert(ConverterHarness::program("Outdoc.exe"), c.source, output).code, 0);
        const std::string rtf = readFile(output);
        EXPECT_EQ(contains(rtf, "\\stextflow1"), c.expected);
        EXPECT_TRUE(contains(rtf, c.source == vertical ? "\\u32294\\'8f\\'63" : "Hello converter"));
    }
}

TEST(ConverterProgramTest, PasswordFromTheReadOptionRecord) {
    ConverterHarness h;
    const std::string plain = writeSample(h, "plain.pdf");
    const std::string locked = h.file("locked.pdf");
    // locked needs a password to open. noCopy opens without one but forbids extraction, and the
    // cases below expect it to convert only with the owner password.
    qpdfEncrypt(plain, locked, "user", "owner", {"--modify=none"});
    const std::string noCopy = h.file("nocopy.pdf");
    qpdfEncrypt(plain, noCopy, "", "owner", {"--extract=n"});
    const std::string longPassword(32, 'p');
    const std::string longLocked = h.file("long.pdf");
    // 32 bytes is the longest password storeReadOption accepts.
    qpdfEncrypt(plain, longLocked, longPassword, longPassword, {});

    struct Case {
        const char* name;
        std::string source;
        std::string password;
        int code;
    };
    const std::vector<Case> cases = {
        {"open password missing", locked, "", kWrongPassword},
        {"wrong open password", locked, "wrong", kWrongPassword},
        {"user password", locked, "user", 0},
        {"owner password", locked, "owner", 0},
        {"copying forbidden, no password", noCopy, "", kWrongPassword},
        {"copying forbidden, wrong password", noCopy, "wrong", kWrongPassword},
        {"copying forbidden, owner password", noCopy, "owner", 0},
        {"32-byte password", longLocked, longPassword, 0},
        {"password of another file is not kept", plain, "", 0},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.storeReadOption(c.password);
        const std::string output = h.file("out" + std::to_string(run++) + ".txt");
        const ExitStatus status =
            h.convert(ConverterHarness::program("Outtxt.exe"), c.source, output);
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, c.code);
        EXPECT_EQ(fileExists(output), c.code == 0);
        if (c.code == 0) {
            // No encoding record is stored in this test, so the output comes in the built-in
            // Shift-JIS.
            EXPECT_TRUE(contains(decode(readFile(output), "windows-932"), "Hello converter"));
        }
    }
}

TEST(ConverterProgramTest, ReadOptionOfAnotherLengthIsLaidOverTheBuiltInRecord) {
    ConverterHarness h;
    const std::string plain = writeSample(h, "plain.pdf");
    const std::string locked = h.file("locked.pdf");
    qpdfEncrypt(plain, locked, "user", "owner", {});
    struct Case {
        const char* name;
        std::size_t size;
        int code;
    };
    // Records of other sizes, written raw. 37 bytes hold "user" at 32 to 35 with one zero after
    // it, and 400 bytes exceed the 328 of storeReadOption. 34 bytes hold only "us", since min(4,
    // 34 - 32) = 2, so the password is cut short and refused.
    const std::vector<Case> cases = {
        {"short record holding the password", 37, 0},
        {"longer record", 400, 0},
        {"record cut inside the password", 34, kWrongPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> record(c.size, 0);
        const std::string password = "user";
        std::copy_n(password.begin(), std::min(password.size(), c.size - 32), record.begin() + 32);
        h.storeRawReadOption(record);
        const std::string output = h.file("out" + std::to_string(c.size) + ".txt");
        EXPECT_EQ(h.convert(ConverterHarness::program("Outtxt.exe"), locked, output).code, c.code);
    }
}

TEST(ConverterProgramTest, InvocationErrorsWriteNothing) {
    ConverterHarness h;
    const std::string source = writeSample(h);
    const std::string output = h.file("out.txt");
    const std::string renamed = h.file("Outpdf.exe");
    // A copy of the text converter under another file name; the case that uses it expects the
    // program to refuse a name it does not know.
    std::filesystem::copy_file(ConverterHarness::program("Outtxt.exe"), renamed);

    auto withEnv = [&](const std::string& name, const std::string& value) {
        std::vector<std::string> env = h.environment();
        // Drops every existing setting of name, so an empty value leaves the variable unset.
        std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        if (!value.empty()) {
            env.push_back(name + "=" + value);
        }
        return env;
    };
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::vector<std::string> env;
    };
    const std::string txt = ConverterHarness::program("Outtxt.exe");
    const std::string key = ConverterHarness::kCommandKey;
    // The key has to match in three places: TXR_COMMAND_KEY, the second argument, and the value
    // the programs expect, which "other" does not match even when it is used in both places. The
    // second-field case differs from kCommandKey only in the case of one letter.
    const std::vector<Case> cases = {
        {"no TXR_COMMAND_KEY", {txt, key, source, output}, withEnv("TXR_COMMAND_KEY", "")},
        {"TXR_COMMAND_KEY differs",
         {txt, key, source, output},
         withEnv("TXR_COMMAND_KEY", key + "x")},
        {"second field differs",
         {txt, "NxbbadXzbobtu_dyegrlk_doR", source, output},
         h.environment()},
        {"both keys equal but not the product key",
         {txt, "other", source, output},
         withEnv("TXR_COMMAND_KEY", "other")},
        {"three fields", {txt, key, source}, h.environment()},
        {"five fields", {txt, key, source, output, "-1"}, h.environment()},
        {"nine fields for the text converter",
         {txt, key, source, output, "-1", "-1", "0", "null", ""},
         h.environment()},
        {"unknown program name", {renamed, key, source, output}, h.environment()},
        {"table folder missing",
         {txt, key, source, output},
         withEnv("DMC_TBLPATH", h.file("no-tables"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExitStatus status = runProgram(c.argv, &c.env);
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, kBadInvocation);
        EXPECT_FALSE(fileExists(output));
    }
    // Apart from the sample and the renamed copy nothing was created, so no refused run left an
    // output or a temporary file behind.
    expectOnlyEntries(h, {"sample.pdf", "Outpdf.exe"});
}

TEST(ConverterProgramTest, TableFolderDefaultsToBase2BesideTheProgram) {
    ConverterHarness h;
    std::vector<std::string> env = h.environment();
    // The removed values both name m_tables, the base2 folder of the installation folder, so the
    // default has to lead to the same tables.
    std::erase_if(env, [](const std::string& e) {
        return e.rfind("DMC_TBLPATH=", 0) == 0 || e.rfind("ZDL_DMC_TBLPATH=", 0) == 0;
    });
    const std::string output = h.file("out.txt");
    EXPECT_EQ(
        h.convert(ConverterHarness::program("Outtxt.exe"), writeSample(h), output, {}, &env).code,
        0);
    EXPECT_TRUE(fileExists(output));
}

TEST(ConverterProgramTest, UnreadableHiveGivesTheBuiltInOptions) {
    ConverterHarness h;
    // 4096 bytes of one repeated character, which is not a valid hive; the converter has to fall
    // back to its built-in options, Shift-JIS output included, and must not rewrite the file.
    const std::string garbage(4096, '\x5A');
    writeFile(h.file("user.hive"), garbage);
    const std::string output = h.file("out.txt");
    ASSERT_EQ(h.convert(ConverterHarness::program("Outtxt.exe"), writeSample(h), output).code, 0);
    EXPECT_TRUE(contains(readFile(output), "\x93\xFA\x96\x7B\x8C\xEA")) << "Shift-JIS";
    EXPECT_EQ(readFile(h.file("user.hive")), garbage) << "the hive file is left alone";
}

TEST(ConverterProgramTest, UnreadableInputs) {
    ConverterHarness h;
    writeFile(h.file("notes.pdf"), "just some notes\n");
    // Four sources: one missing, one without a PDF header, one with a header followed by
    // meaningless bytes, and a folder named like a document.
    writeFile(h.file("damaged.pdf"), "%PDF-1.4\n" + std::string(300, '\x02') + "\n");
    std::filesystem::create_directory(h.file("folder.pdf"));
    for (const char* name : {"missing.pdf", "notes.pdf", "damaged.pdf", "folder.pdf"}) {
        SCOPED_TRACE(name);
        const std::string output = h.file(std::string(name) + ".txt");
        const ExitStatus status =
            h.convert(ConverterHarness::program("Outtxt.exe"), h.file(name), output);
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, kUnreadable);
        EXPECT_FALSE(fileExists(output));
    }
    expectOnlyEntries(h, {"damaged.pdf", "folder.pdf", "notes.pdf"});
}

TEST(ConverterProgramTest, OutputThatCannotBeWritten) {
    ConverterHarness h;
    const std::string source = writeSample(h);
    std::filesystem::create_directory(h.file("taken"));
    writeFile(h.file("taken/keep.txt"), "keep");
    // A target in a missing folder and a target that is an existing folder; both must give
    // kCannotWrite, and the folder's contents must survive.
    for (const std::string& output : {h.file("no-such-folder/out.txt"), h.file("taken")}) {
        SCOPED_TRACE(output);
        const ExitStatus status =
            h.convert(ConverterHarness::program("Outdoc.exe"), source, output);
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, kCannotWrite);
    }
    EXPECT_EQ(readFile(h.file("taken/keep.txt")), "keep");
    expectOnlyEntries(h, {"sample.pdf", "taken"});
}

TEST(ConverterProgramTest, ExistingOutputIsReplacedWhole) {
    ConverterHarness h;
    const std::string output = h.file("out.txt");
    // 100000 'x' bytes, far more than the converted text, so any 'x' left over would show that the
    // file was overwritten in place rather than replaced.
    writeFile(output, std::string(100000, 'x'));
    ASSERT_EQ(h.convert(ConverterHarness::program("Outtxt.exe"), writeSample(h), output).code, 0);
    const std::string text = readFile(output);
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_TRUE(contains(text, "Hello converter"));
    expectOnlyEntries(h, {"sample.pdf", "out.txt"});
}

TEST(ConverterProgramTest, PathsWithBlanksQuotesAndJapanese) {
    ConverterHarness h;
    // Blanks, double quotes, an apostrophe, parentheses and Japanese appear in both the folder and
    // the file names, and each path reaches the program as one argv entry.
    const std::string folder = h.file("出力 フォルダ \"quoted\" it's");
    std::filesystem::create_directory(folder);
    const std::string source = folder + "/元の 文書 (1).pdf";
    writeFile(source, makeTextPdf(kSamplePages));
    const std::string output = folder + "/変換後 \"文書\".doc";
    ASSERT_EQ(h.convert(ConverterHarness::program("Outdoc.exe"), source, output).code, 0);
    EXPECT_TRUE(contains(readFile(output), "Hello converter"));
}

TEST(ConverterProgramTest, StopRemovesThePartialOutput) {
    ConverterHarness h;
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        lines.push_back("Line " + std::to_string(i) + " of a long document 長い文書");
    }
    const std::string source = h.file("long.pdf");
    writeFile(source, makeRepeatedPagePdf(lines, 20000));
    const std::string output = h.file("long.txt");
    const std::vector<std::string> env = h.environment();
    ChildProcess child(
        {ConverterHarness::program("Outtxt.exe"), ConverterHarness::kCommandKey, source, output},
        &env);

    // Wait until the converter writes its temporary file in the target's folder, then stop it.
    ASSERT_TRUE(ConverterHarness::waitUntilWriting(child, h.dir().path()))
        << "no temporary output appeared";
    // SIGTERM, unlike SIGKILL, can be handled, so the converter is expected to exit normally with
    // kAborted.
    child.signal(SIGTERM);
    const ExitStatus status = child.wait();
    ASSERT_TRUE(status.exited) << "ended by signal " << status.signal;
    EXPECT_EQ(status.code, kAborted);
    // Neither the target nor a temporary file may remain.
    expectOnlyEntries(h, {"long.pdf"});
}

} // namespace
