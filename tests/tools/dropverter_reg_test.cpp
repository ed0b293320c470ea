/*
 * Runs the dropverter-reg program as a separate process and checks its exit codes and output text.
 * Before each test the fixture points the user and machine hive variables at files in a fresh
 * temporary folder, so every test starts with no hives. Commands are built as quoted shell lines,
 * with stdout and stderr kept apart. Exit code 0 means success, 1 a missing key or value or a hive
 * that cannot be used, and 2 a usage error. One test reads the hive back through the Platform
 * registry calls to check the stored bytes, and another changes the hive with Python's sqlite3.
 */
#include <platform/registry.h>

#include "RunCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using TestSupport::readFile;
using TestSupport::TempDir;

using TestSupport::CommandResult;
using TestSupport::quoted;
using TestSupport::Streams;

class DropverterRegTest : public ::testing::Test {
protected:
    // SetUp runs after the members are constructed, so dir already exists when its file paths are
    // put into the environment that the child processes inherit.
    void SetUp() override {
        ::setenv("DROPVERTER_USER_HIVE", dir.file("user.hive").c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", dir.file("machine.hive").c_str(), 1);
    }

    // Each argument is quoted on its own, so backslashes, spaces and empty strings reach the
    // program unchanged.
    CommandResult run(const std::vector<std::string>& arguments) {
        std::string command = quoted(DROPVERTER_REG_PATH);
        for (const std::string& argument : arguments)
            command.append(" ").append(quoted(argument));
        return TestSupport::runCommand(command, Streams::Apart);
    }

    // Success needs both exit code 0 and an empty error stream.
    void expectSuccess(const std::vector<std::string>& arguments) {
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
    }

    TempDir dir;
};

TEST_F(DropverterRegTest, AddedValuesAreQueriedInRegFormat) {
    struct Case {
        const char* type;
        const char* data;
        const char* shown;
    };
    // Every case writes the same value name, so each add replaces the one before it. For example,
    // REG_DWORD "42" is shown as 0x2a, a lower-case type name is accepted, binary data is shown as
    // upper-case hex, and empty REG_SZ and REG_BINARY data are allowed.
    const std::vector<Case> cases = {
        {"REG_SZ", "/opt/tessaline/", "/opt/tessaline/"},
        {"REG_SZ", "表示 フォルダ", "表示 フォルダ"},
        {"REG_SZ", "", ""},
        {"REG_DWORD", "42", "0x2a"},
        {"REG_DWORD", "0xFFFFFFFF", "0xffffffff"},
        {"reg_dword", "0", "0x0"},
        {"REG_BINARY", "00ff10Ab", "00FF10AB"},
        {"REG_BINARY", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.data);
        expectSuccess({"add", "HKCU\\Software\\Tessaline\\Test", "Value", c.type, c.data});
        const CommandResult result = run({"query", "HKCU\\Software\\Tessaline\\Test", "Value"});
        EXPECT_EQ(result.exitCode, 0);
        // The query prints the type name in upper case, so the expected line uses the upper-cased
        // form.
        std::string type = c.type;
        for (char& ch : type)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The expected output is the full root name and path, then a line indented by four spaces,
        // with four spaces between the name, the type and the data.
        EXPECT_EQ(result.output, "HKEY_CURRENT_USER\\Software\\Tessaline\\Test\n    Value    " +
                                     type + "    " + c.shown + "\n");
    }
}

TEST_F(DropverterRegTest, StoredBytesAreWhatTheFrontEndReads) {
    // The long root name with "Software" and the short one with "SOFTWARE" must lead to the same
    // key, so both values are read below from a single open.
    expectSuccess({"add", "HKEY_LOCAL_MACHINE\\Software\\Tessaline\\TextorraDD\\3.0\\AppID",
                   "AppPath", "REG_SZ", "/opt/conv/"});
    expectSuccess({"add", "hklm\\SOFTWARE\\Tessaline\\TextorraDD\\3.0\\AppID", "Mode", "REG_DWORD",
                   "0x01020304"});
    using namespace Platform;
    RegKey key;
    ASSERT_EQ(regOpenKey(HiveRoot::LocalMachine, "Software\\Tessaline\\TextorraDD\\3.0\\AppID",
                         RegAccess::Read, key),
              RegResult::Success);
    std::uint8_t buffer[32] = {};
    std::uint32_t size = sizeof buffer;
    RegType type = RegNone;
    ASSERT_EQ(regQueryValue(key, "AppPath", &type, buffer, &size), RegResult::Success);
    EXPECT_EQ(type, RegSz);
    // A REG_SZ value is stored with its terminating NUL, so the string of 10 characters takes 11
    // bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), std::string("/opt/conv/\0", 11));
    size = sizeof buffer;
    // The value was added as "Mode" and is read here as "mode".
    ASSERT_EQ(regQueryValue(key, "mode", &type, buffer, &size), RegResult::Success);
    EXPECT_EQ(type, RegDword);
    // The DWORD is stored little-endian: 0x01020304 becomes the bytes 04 03 02 01.
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + size),
              (std::vector<std::uint8_t>{4, 3, 2, 1}));
}

// The value with an empty name is printed as (Default) before the named values, and subkey paths
// follow after one blank line.
TEST_F(DropverterRegTest, QueryKeyListsValuesThenSubkeys) {
    expectSuccess({"add", "HKCU\\Software\\K", "b", "REG_SZ", "two"});
    expectSuccess({"add", "HKCU\\Software\\K", "A", "REG_DWORD", "1"});
    expectSuccess({"add", "HKCU\\Software\\K", "", "REG_SZ", "default"});
    expectSuccess({"add", "HKCU\\Software\\K\\Sub", "x", "REG_SZ", "y"});
    const CommandResult result = run({"query", "HKCU\\Software\\K"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "HKEY_CURRENT_USER\\Software\\K\n"
                             "    (Default)    REG_SZ    default\n"
                             "    A    REG_DWORD    0x1\n"
                             "    b    REG_SZ    two\n"
                             "\n"
                             "HKEY_CURRENT_USER\\Software\\K\\Sub\n");
}

TEST_F(DropverterRegTest, DeleteRemovesValuesAndWholeKeys) {
    expectSuccess({"add", "HKCU\\Software\\D\\E\\F", "v", "REG_SZ", "x"});
    expectSuccess({"add", "HKCU\\Software\\D", "w", "REG_SZ", "x"});
    // "W" removes the value that was added as "w".
    expectSuccess({"delete", "HKCU\\Software\\D", "W"});
    EXPECT_EQ(run({"query", "HKCU\\Software\\D", "w"}).exitCode, 1);
    // Deleting D also removes its subkeys E and F, while its parent Software still exists.
    expectSuccess({"delete", "HKCU\\Software\\D"});
    EXPECT_EQ(run({"query", "HKCU\\Software\\D"}).exitCode, 1);
    EXPECT_EQ(run({"query", "HKCU\\Software"}).exitCode, 0);
}

TEST_F(DropverterRegTest, MissingKeysAndValuesExitWithOne) {
    expectSuccess({"add", "HKCU\\Software\\M", "v", "REG_SZ", "x"});
    // The two HKLM cases fail because no machine hive exists yet.
    const std::vector<std::vector<std::string>> cases = {
        {"query", "HKCU\\Software\\Missing"},  {"query", "HKCU\\Software\\M", "other"},
        {"query", "HKLM\\Software"},           {"delete", "HKCU\\Software\\M", "other"},
        {"delete", "HKCU\\Software\\Missing"}, {"delete", "HKLM\\Software\\Tessaline"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, "");
        ASSERT_FALSE(result.errors.empty());
        // There is exactly one newline, at the very end, so each error is a single line.
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1);
    }
    // Neither the query nor the delete made a machine-wide hive.
    EXPECT_FALSE(std::filesystem::exists(dir.file("machine.hive")));
}

TEST_F(DropverterRegTest, UsageErrorsExitWithTwo) {
    // The cases are no arguments, an unknown verb, a missing or unknown root, too many or too few
    // arguments, an unsupported type, DWORD text that is not a number, is negative or exceeds 32
    // bits, binary data with an odd number of digits or with non-hex digits, an empty path part,
    // and deleting a bare root.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"list", "HKCU\\Software"},
        {"query"},
        {"query", "HKCR\\Software"},
        {"query", "Software\\Tessaline"},
        {"query", "HKCU\\Software", "a", "b"},
        {"add", "HKCU\\Software\\X", "v", "REG_SZ"},
        {"add", "HKCU\\Software\\X", "v", "REG_EXPAND_SZ", "x"},
        {"add", "HKCU\\Software\\X", "v", "REG_DWORD", "12x"},
        {"add", "HKCU\\Software\\X", "v", "REG_DWORD", "-1"},
        {"add", "HKCU\\Software\\X", "v", "REG_DWORD", "0x100000000"},
        {"add", "HKCU\\Software\\X", "v", "REG_DWORD", ""},
        {"add", "HKCU\\Software\\X", "v", "REG_BINARY", "abc"},
        {"add", "HKCU\\Software\\X", "v", "REG_BINARY", "zz"},
        {"add", "HKCU\\Software\\\\X", "v", "REG_SZ", "x"},
        {"delete", "HKCU"},
    };
    for (const auto& arguments : cases) {
        std::string trace;
        for (const auto& argument : arguments)
            trace += argument + " ";
        SCOPED_TRACE(trace);
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        ASSERT_FALSE(result.errors.empty());
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1);
    }
    // Nothing was written by the refused commands.
    EXPECT_EQ(run({"query", "HKCU\\Software\\X"}).exitCode, 1);
}

TEST_F(DropverterRegTest, CorruptHiveIsReportedAndLeftAlone) {
    // The file of 4096 'z' bytes is not a hive, so reading and writing both fail, and the file
    // must stay the same byte for byte.
    TestSupport::writeFile(dir.file("user.hive"), std::string(4096, 'z'));
    EXPECT_EQ(run({"query", "HKCU\\Software"}).exitCode, 1);
    EXPECT_EQ(run({"add", "HKCU\\Software\\X", "v", "REG_SZ", "x"}).exitCode, 1);
    EXPECT_EQ(readFile(dir.file("user.hive")), std::string(4096, 'z'));
}

TEST_F(DropverterRegTest, HiveOfANewerVersionIsRefusedWithAClearMessage) {
    expectSuccess({"add", "HKCU\\Software\\X", "v", "REG_SZ", "kept"});
    // Python sets the hive database's user_version to 7, higher than the program accepts, while
    // the rest of the data stays as it was.
    const CommandResult bumped =
        TestSupport::runCommand("python3 -c " +
                                quoted("import sqlite3, sys\n"
                                       "db = sqlite3.connect(sys.argv[1])\n"
                                       "db.execute('PRAGMA user_version=7')\n"
                                       "db.commit()\n"
                                       "db.close()\n") +
                                " " + quoted(dir.file("user.hive")));
    ASSERT_EQ(bumped.exitCode, 0) << bumped.output;
    // A read and a write must both be refused with the same one-line message.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"query", "HKCU\\Software\\X", "v"},
          std::vector<std::string>{"add", "HKCU\\Software\\X", "v", "REG_SZ", "new"}}) {
        SCOPED_TRACE(arguments.front());
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors, "ERROR: The registry hive was written by a newer version of "
                                 "Dropverter; it is left as it is.\n");
    }
}

} // namespace

namespace {

TEST_F(DropverterRegTest, RegisterRecordsTheInstallationFolderAndVersion) {
    // The given folder is stored with a trailing slash added, and the version is stored as
    // MinorVersion.
    expectSuccess({"register", "--app-path", "/opt/moved/lib/dropverter", "--version", "R9.9"});
    const CommandResult shown = run({"query", "HKLM\\Software\\Tessaline\\TextorraDD\\3.0\\AppID"});
    EXPECT_EQ(shown.exitCode, 0) << shown.errors;
    EXPECT_NE(shown.output.find("    AppPath    REG_SZ    /opt/moved/lib/dropverter/\n"),
              std::string::npos)
        << shown.output;
    EXPECT_NE(shown.output.find("    MinorVersion    REG_SZ    R9.9\n"), std::string::npos)
        << shown.output;
}

TEST_F(DropverterRegTest, RegisterDefaultsToTheFolderBesideTheProgram) {
    const CommandResult result = run({"register"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const CommandResult shown =
        run({"query", "HKLM\\Software\\Tessaline\\TextorraDD\\3.0\\AppID", "AppPath"});
    // The default is the program's own folder plus ../lib/dropverter, normalized, with a trailing
    // slash.
    const std::string expected =
        (std::filesystem::path(DROPVERTER_REG_PATH).parent_path() / ".." / "lib" / "dropverter")
            .lexically_normal()
            .string() +
        "/\n";
    EXPECT_NE(shown.output.find("REG_SZ    " + expected), std::string::npos) << shown.output;
}

// The cases are a missing folder, a relative folder, an unknown option and an empty version. Each
// must exit with 2 and leave no machine hive behind.
TEST_F(DropverterRegTest, RegisterRefusesBadArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"register", "--app-path"},
        {"register", "--app-path", "relative/folder"},
        {"register", "--bogus", "x"},
        {"register", "--version", ""},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_FALSE(std::filesystem::exists(dir.file("machine.hive")));
    }
}

} // namespace
