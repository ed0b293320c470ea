#pragma once

// Writes the progress list of the window to standard output, each line once it is final, and
// the status line with a progress bar to standard error when that is a terminal. Lines hidden
// (quiet or JSON output): no list lines; quiet also hides the status line.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace Dropconv {

class ProgressOutput {
public:
    ProgressOutput(std::FILE* lines, std::FILE* status, bool statusIsTerminal,
                   bool hideLines = false, bool hideStatus = false);

    // Takes the list and the status line as they stand now; jobs is the number of files queued.
    // runEnded: every line is final.
    void Update(const std::vector<std::string>& list, const std::string& status, std::size_t jobs,
                bool runEnded);
    // Removes the status line from the terminal.
    void ClearStatus();

    // A list or status line as the command line shows it: the run's closing text does not
    // invite a drop.
    static std::string Displayed(const std::string& line);

    std::size_t LinesWritten() const { return m_written; }

    // Whether a line may still change: the target line while the same-name prompt may rename
    // it, and the converting placeholder, as long as they are the last line.
    static bool MayChange(const std::string& lastLine);

private:
    void DrawStatus(const std::string& status, std::size_t finished, std::size_t jobs);
    void Write(const std::string& line);

    std::FILE* m_lines;
    std::FILE* m_status;
    bool m_statusIsTerminal;
    bool m_hideLines;
    std::size_t m_written = 0;
    std::size_t m_filesEnded = 0; // outcome and cancelled lines written
    std::string m_drawn;
};

} // namespace Dropconv
