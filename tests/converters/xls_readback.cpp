/*
 * Runs outside readers over a written .xls file and hands their results back to the tests: xlrd
 * through a dump script or an inline script, and LibreOffice Calc through a headless CSV
 * conversion. Each reader runs as a child process that writes into a fixed file or folder under
 * the caller's temporary folder, and the result is read from there afterwards. A failed run is
 * recorded with EXPECT rather than ASSERT, so the test goes on and the caller gets whatever output
 * exists, or an empty result.
 */
#include "xls_readback.h"

#include "child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace XlsReadback {
namespace {

const char* const kPython = "/usr/bin/python3"; // the interpreter python3-xlrd is installed for

// Splits on newlines only, so a trailing newline yields no empty last line and an empty text gives
// no lines at all.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<std::string> readWithXlrd(const std::string& xlsPath, const TestSupport::TempDir& dir,
                                      bool withStyles) {
    const std::string output = dir.file("xlrd-dump.txt");
    std::vector<std::string> command = {kPython, XLS_DUMP_SCRIPT, xlsPath, output};
    if (withStyles) {
        command.push_back("--styles");
    }
    const TestFixtures::ExitStatus status = TestFixtures::runProgram(command);
    EXPECT_TRUE(status.exited && status.code == 0) << "xlrd could not read " << xlsPath;
    // A missing dump, as when the script fails before writing, gives an empty list, so the
    // caller's comparison fails instead of the read throwing.
    return TestSupport::fileExists(output) ? linesOf(TestSupport::readFile(output))
                                           : std::vector<std::string>{};
}

std::string readStreamWithXlrd(const std::string& compoundPath, const std::string& streamName,
                               const TestSupport::TempDir& dir) {
    const std::string output = dir.file("stream.bin");
    // With -c, Python sets sys.argv[0] to "-c", so the compound file, the stream name and the
    // output file arrive as sys.argv[1] to sys.argv[3].
    const std::string script = "import sys, xlrd.compdoc\n"
                               "doc = xlrd.compdoc.CompDoc(open(sys.argv[1], 'rb').read())\n"
                               "open(sys.argv[3], 'wb').write(doc.get_named_stream(sys.argv[2]))\n";
    const TestFixtures::ExitStatus status =
        TestFixtures::runProgram({kPython, "-c", script, compoundPath, streamName, output});
    EXPECT_TRUE(status.exited && status.code == 0)
        << "xlrd could not read stream " << streamName << " of " << compoundPath;
    return TestSupport::fileExists(output) ? TestSupport::readFile(output) : std::string();
}

std::map<std::string, std::string> convertWithCalc(const std::string& xlsPath,
                                                   const TestSupport::TempDir& dir) {
    const std::string outdir = dir.file("calc-csv");
    std::filesystem::create_directories(outdir);
    // comma, double quote, UTF-8, from line 1, cells as shown, every sheet to its own file
    const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,"
                               "false,false,-1";
    // A separate user profile inside the temporary folder keeps this Calc run from sharing or
    // locking the user's own LibreOffice profile.
    const TestFixtures::ExitStatus status = TestFixtures::runProgram(
        {"soffice", "-env:UserInstallation=file://" + dir.file("calc-profile"), "--headless",
         "--convert-to", filter, "--outdir", outdir, xlsPath});
    EXPECT_TRUE(status.exited && status.code == 0) << "Calc could not convert " << xlsPath;
    // Calc names each sheet's file after the workbook, a dash and the sheet name, so
    // "quotation.xls" gives "quotation-Page 1.csv"; the prefix match keeps only those files, and
    // cutting the prefix from the extensionless name leaves the sheet name as the key.
    const std::string stem = std::filesystem::path(xlsPath).stem().string() + "-";
    std::map<std::string, std::string> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(outdir)) {
        const std::string name = entry.path().stem().string();
        if (name.rfind(stem, 0) == 0) {
            sheets[name.substr(stem.size())] = TestSupport::readFile(entry.path().string());
        }
    }
    EXPECT_FALSE(sheets.empty()) << "Calc wrote no CSV for " << xlsPath;
    return sheets;
}

} // namespace XlsReadback
