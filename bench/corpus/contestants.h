#pragma once

#include <found_output.h>

#include <platform/environment.h>

#include <string>
#include <vector>

namespace CorpusBench {

// The programs compared on the corpus: our converters, and what a user would try instead.
enum class Contestant {
    OurWorkbook,      // Outxls.exe, read with python3-xlrd
    OurText,          // Outtxt.exe, UTF-8
    OurWord,          // Outdoc.exe, its RTF opened by LibreOffice Writer, read as HTML
    PdftotextLayout,  // pdftotext -layout, cells split on runs of blanks
    LibreOfficeImport // LibreOffice Writer's PDF import, the text of its frames in order
};

const char* contestantName(Contestant contestant);
std::vector<Contestant> allContestants();

struct ContestantRun {
    bool ok = false;
    double seconds = 0; // the program's own time (not the time to read its output back)
    std::string outputPath;
    std::string error;
};

struct ContestantSettings {
    std::string workFolder;      // outputs, the private hive, LibreOffice's private profile
    std::string converterFolder; // the installation folder with Outxls.exe and the others
    std::string scriptFolder;    // xls_cells.py, html_cells.py and lo_frames.py
};

// Runs the contestants with state of their own: the converters get a private per-user hive
// (reading options: columns, tables as cells, line art; text in UTF-8), their own temporary
// folder and command key; LibreOffice gets a private profile. Construct it before any thread
// starts: it points this process's DROPVERTER_USER_HIVE at the private hive.
class ContestantRunner {
public:
    explicit ContestantRunner(ContestantSettings settings);

    ContestantRun run(Contestant contestant, const std::string& pdfPath);
    // The output as the scorer sees it; std::runtime_error naming the file when unreadable.
    Corpus::FoundOutput read(Contestant contestant, const ContestantRun& run) const;

private:
    ContestantRun runConverter(const std::string& program, const std::string& pdfPath,
                               const std::string& extension);
    ContestantRun runPdftotext(const std::string& pdfPath);
    ContestantRun runLibreOffice(const std::string& pdfPath);
    std::string outputFolder(Contestant contestant) const;
    std::string sofficeProfileArgument() const;

    ContestantSettings m_settings;
    Platform::EnvironmentBlock m_converterEnvironment;
};

} // namespace CorpusBench
