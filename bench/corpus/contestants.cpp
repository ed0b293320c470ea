/*
 * Runs each compared program on one PDF as a separate process and turns its output into what the
 * scorer reads. The constructor must run first: it creates the work, hive, scratch and
 * per-contestant output folders, points this process's user hive at a private file, writes the
 * converter options into it and builds the environment the converters start with. run chooses a
 * launcher per contestant; each deletes the previous output, starts the tool and passes its result
 * through finished, which yields ok or an error message. read then loads an ok output, either
 * directly as text or through another soffice pass or a Python script.
 */
#include "contestants.h"

#include <tool_run.h>

#include <platform/registry.h>

#include <filesystem>
#include <stdexcept>

namespace CorpusBench {
namespace {

// Passed to the converters both as their first argument and as TXR_COMMAND_KEY in their
// environment, so the two always carry the same string.
constexpr const char* kCommandKey = "NxbbadXzbobtu_dyegrlk_dor";
// Relative to the per-user Software key; the trailing backslash lets a subkey name be appended
// directly, as in "...ENGOPTION\PD0000R".
constexpr const char* kOptionKey = "Tessaline\\TextorraDD\\3.0\\ENGOPTION\\";

// Writes value as four little-endian bytes: 0x01020304 at offset 8 puts 04, 03, 02, 01 into bytes
// 8 to 11; at() throws std::out_of_range if the record is shorter than offset + 4.
void putWord(std::vector<std::uint8_t>& record, std::size_t offset, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) {
        record.at(offset + k) = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

void storeRecord(const std::string& subkey, const char* value,
                 const std::vector<std::uint8_t>& bytes) {
    using namespace Platform;
    RegKey software;
    RegKey key;
    // The || chain stops at the first failing step, so a failed open or create never reaches the
    // later calls and every failure ends in the same exception.
    if (regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::ReadWrite, software) !=
            RegResult::Success ||
        regCreateKey(software, std::string(kOptionKey) + subkey, key) != RegResult::Success ||
        regSetValue(key, value, RegBinary, bytes.data(),
                    static_cast<std::uint32_t>(bytes.size())) != RegResult::Success) {
        throw std::runtime_error("cannot write the converter options into the private hive");
    }
}

// Default reading options (columns converted, tables as cells, line art kept, flowing layout)
// and UTF-8 text.
void storeConverterOptions() {
    // The record sizes are fixed; only the listed words are set and every other byte stays zero.
    std::vector<std::uint8_t> readOption(328, 0);
    putWord(readOption, 4, 1);
    putWord(readOption, 8, 1);
    storeRecord("PD0000R", "ReadOption", readOption);
    std::vector<std::uint8_t> textOption(20, 0);
    putWord(textOption, 12, 1);
    putWord(textOption, 16, 5);
    storeRecord("T_0001R", "WriteOption", textOption);
}

std::string stem(const std::string& path) {
    // "/in/report.pdf" gives "report", so each output keeps the source's name with the
    // contestant's extension.
    return std::filesystem::path(path).stem().string();
}

ContestantRun finished(const Corpus::ToolRun& tool, const std::string& output,
                       const std::string& what) {
    ContestantRun run;
    run.seconds = tool.seconds;
    run.outputPath = output;
    // The checks run in order: an unfinished run is reported before its exit code, and the output
    // file is looked for only after a clean exit; seconds are kept even for a failed run.
    if (!tool.finished) {
        run.error = what + " did not finish";
    } else if (tool.exitCode != 0) {
        run.error = what + " ended with exit code " + std::to_string(tool.exitCode);
    } else if (!std::filesystem::exists(output)) {
        run.error = what + " wrote no " + output;
    } else {
        run.ok = true;
    }
    return run;
}

} // namespace

const char* contestantName(Contestant contestant) {
    switch (contestant) {
    case Contestant::OurWorkbook:
        return "Outxls.exe (.xls)";
    case Contestant::OurText:
        return "Outtxt.exe (.txt)";
    case Contestant::OurWord:
        return "Outdoc.exe (.doc)";
    case Contestant::PdftotextLayout:
        return "pdftotext -layout";
    case Contestant::LibreOfficeImport:
        return "LibreOffice PDF import";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

std::vector<Contestant> allContestants() {
    // Must list the contestants in enum order: outputFolder indexes its names array by the enum's
    // integer value.
    return {Contestant::OurWorkbook, Contestant::OurText, Contestant::OurWord,
            Contestant::PdftotextLayout, Contestant::LibreOfficeImport};
}

ContestantRunner::ContestantRunner(ContestantSettings settings) : m_settings(std::move(settings)) {
    namespace fs = std::filesystem;
    const fs::path work(m_settings.workFolder);
    fs::create_directories(work / "hive");
    fs::create_directories(work / "scratch");
    for (Contestant contestant : allContestants()) {
        fs::create_directories(outputFolder(contestant));
    }
    const std::string hive = (work / "hive" / "user.hive").string();
    // Must come before storeConverterOptions, or the option records would be written into whatever
    // hive the variable named before.
    Platform::setProcessVariable("DROPVERTER_USER_HIVE", hive);
    storeConverterOptions();

    const std::string tables = m_settings.converterFolder + "/base2/";
    const std::string scratch = (work / "scratch").string();
    // The block is copied from the process after the hive variable was set, and the hive is set
    // again explicitly so the converters always see the private file.
    m_converterEnvironment = Platform::EnvironmentBlock::fromProcess();
    m_converterEnvironment.set("DROPVERTER_USER_HIVE", hive);
    m_converterEnvironment.set("TXR_COMMAND_KEY", kCommandKey);
    m_converterEnvironment.set("DMC_TBLPATH", tables);
    m_converterEnvironment.set("ZDL_DMC_TBLPATH", tables);
    // Both spellings point at the private scratch folder, so the converters' temporary files stay
    // under the work folder.
    m_converterEnvironment.set("temp", scratch);
    m_converterEnvironment.set("tmp", scratch);
}

std::string ContestantRunner::outputFolder(Contestant contestant) const {
    const char* names[] = {"ours-xls", "ours-txt", "ours-doc", "pdftotext", "libreoffice"};
    // Indexes by the enum value: OurWorkbook (0) gives "<work>/ours-xls", LibreOfficeImport (4)
    // gives "<work>/libreoffice".
    return m_settings.workFolder + "/" + names[static_cast<int>(contestant)];
}

std::string ContestantRunner::sofficeProfileArgument() const {
    return "-env:UserInstallation=file://" +
           std::filesystem::absolute(m_settings.workFolder + "/lo-profile").string();
}

ContestantRun ContestantRunner::run(Contestant contestant, const std::string& pdfPath) {
    switch (contestant) {
    case Contestant::OurWorkbook:
        return runConverter("Outxls.exe", pdfPath, ".xls");
    case Contestant::OurText:
        return runConverter("Outtxt.exe", pdfPath, ".txt");
    case Contestant::OurWord:
        return runConverter("Outdoc.exe", pdfPath, ".doc");
    case Contestant::PdftotextLayout:
        return runPdftotext(pdfPath);
    case Contestant::LibreOfficeImport:
        return runLibreOffice(pdfPath);
    }
    return {};
}

ContestantRun ContestantRunner::runConverter(const std::string& program, const std::string& pdfPath,
                                             const std::string& extension) {
    // Any extension other than .xls or .txt maps to OurWord.
    const Contestant contestant = extension == ".xls"   ? Contestant::OurWorkbook
                                  : extension == ".txt" ? Contestant::OurText
                                                        : Contestant::OurWord;
    const std::string output = outputFolder(contestant) + "/" + stem(pdfPath) + extension;
    // Deleting the old output first means finished's existence check can only pass on a file this
    // run wrote; a missing file is not an error for remove.
    std::filesystem::remove(output);
    const std::string programPath = m_settings.converterFolder + "/" + program;
    const Corpus::ToolRun tool =
        Corpus::runTool({programPath, kCommandKey, pdfPath, output}, m_converterEnvironment);
    return finished(tool, output, program);
}

ContestantRun ContestantRunner::runPdftotext(const std::string& pdfPath) {
    const std::string output =
        outputFolder(Contestant::PdftotextLayout) + "/" + stem(pdfPath) + ".txt";
    std::filesystem::remove(output);
    const Corpus::ToolRun tool =
        Corpus::runTool({"pdftotext", "-layout", "-enc", "UTF-8", pdfPath, output},
                        Platform::EnvironmentBlock::fromProcess());
    return finished(tool, output, "pdftotext");
}

ContestantRun ContestantRunner::runLibreOffice(const std::string& pdfPath) {
    const std::string folder = outputFolder(Contestant::LibreOfficeImport);
    // soffice names its output after the source stem inside --outdir, so the expected path is
    // built the same way for the existence check.
    const std::string document = folder + "/" + stem(pdfPath) + ".odt";
    std::filesystem::remove(document);
    const Corpus::ToolRun tool = Corpus::runTool({"soffice", sofficeProfileArgument(), "--headless",
                                                  "--infilter=writer_pdf_import", "--convert-to",
                                                  "odt", "--outdir", folder, pdfPath},
                                                 Platform::EnvironmentBlock::fromProcess());
    return finished(tool, document, "soffice");
}

Corpus::FoundOutput ContestantRunner::read(Contestant contestant, const ContestantRun& run) const {
    const Platform::EnvironmentBlock environment = Platform::EnvironmentBlock::fromProcess();
    switch (contestant) {
    case Contestant::OurWorkbook:
        return Corpus::readXlsOutput(run.outputPath, m_settings.scriptFolder + "/xls_cells.py");
    case Contestant::OurText:
    case Contestant::PdftotextLayout:
        return Corpus::readTextOutput(run.outputPath);
    case Contestant::OurWord: {
        // Writer opens the RTF; its HTML keeps the tables as tables.
        const std::string folder = outputFolder(contestant);
        const Corpus::ToolRun tool =
            Corpus::runTool({"soffice", sofficeProfileArgument(), "--headless", "--convert-to",
                             "html", "--outdir", folder, run.outputPath},
                            environment);
        // This html path is expected from the stem of the .doc output, written into the same
        // folder.
        const std::string html = folder + "/" + stem(run.outputPath) + ".html";
        if (!tool.finished || tool.exitCode != 0 || !std::filesystem::exists(html)) {
            throw std::runtime_error(run.outputPath + ": LibreOffice Writer cannot open it");
        }
        return Corpus::readHtmlOutput(html, m_settings.scriptFolder + "/html_cells.py");
    }
    case Contestant::LibreOfficeImport: {
        // The script's text goes next to the ODT, with ".txt" appended to the full name.
        const std::string text = run.outputPath + ".txt";
        const Corpus::ToolRun tool =
            Corpus::runTool({Corpus::systemPython(), m_settings.scriptFolder + "/lo_frames.py",
                             run.outputPath, text},
                            environment);
        if (!tool.finished || tool.exitCode != 0) {
            throw std::runtime_error(run.outputPath + ": no frames to read");
        }
        return Corpus::readTextOutput(text);
    }
    }
    // Reached only for a value outside the enumerators.
    throw std::logic_error("unknown contestant");
}

} // namespace CorpusBench
