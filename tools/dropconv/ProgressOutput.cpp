/*
 * Mirrors the window's progress list to a stream. Update writes only the lines past m_written that
 * can no longer change and counts the lines that end a file. DrawStatus and ClearStatus keep one
 * status line with a bar that is redrawn in place on a terminal. The status line is cleared before
 * list lines are written, so they never land on it.
 */
#include "ProgressOutput.h"

#include "resources/Resources.h"

#include <algorithm>

namespace Dropconv {

namespace {

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Lines that end a file: the outcome lines and the cancelled line.
bool EndsAFile(const std::string& line) {
    return line == res::LoadString(res::IDS_RESULT_DONE) ||
           line == res::LoadString(res::IDS_RESULT_STOPPED) ||
           line == res::LoadString(res::IDS_CANCELLED_LINE) ||
           StartsWith(line, res::LoadString(res::IDS_RESULT_ERROR));
}

constexpr std::size_t kBarWidth = 20;

} // namespace

ProgressOutput::ProgressOutput(std::FILE* lines, std::FILE* status, bool statusIsTerminal,
                               bool hideLines, bool hideStatus)
    : m_lines(lines), m_status(status), m_statusIsTerminal(statusIsTerminal && !hideStatus),
      m_hideLines(hideLines) {}

std::string ProgressOutput::Displayed(const std::string& line) {
    const std::string_view finished = res::LoadString(res::IDS_RUN_FINISHED);
    if (line != finished)
        return line;
    // Keeps the finished text up to and including its first '。' and drops the rest.
    const std::string_view fullStop = "。";
    return std::string(finished.substr(0, finished.find(fullStop) + fullStop.size()));
}

void ProgressOutput::Write(const std::string& line) {
    if (!m_hideLines)
        std::fprintf(m_lines, "%s\n", Displayed(line).c_str());
}

bool ProgressOutput::MayChange(const std::string& lastLine) {
    return StartsWith(lastLine, res::LoadString(res::IDS_TARGET_LINE)) ||
           lastLine == res::LoadString(res::IDS_CONVERTING_LINE);
}

void ProgressOutput::Update(const std::vector<std::string>& list, const std::string& status,
                            std::size_t jobs, bool runEnded) {
    std::size_t finalCount = list.size();
    if (!runEnded && !list.empty() && MayChange(list.back()))
        --finalCount;
    if (finalCount > m_written) {
        ClearStatus();
        for (std::size_t i = m_written; i < finalCount; ++i) {
            // With hidden lines Write prints nothing, but the counts still advance, so the bar
            // keeps moving.
            Write(list[i]);
            if (EndsAFile(list[i]))
                ++m_filesEnded;
        }
        std::fflush(m_lines);
        std::fflush(m_status);
        m_written = finalCount;
    }
    if (!runEnded)
        DrawStatus(status, m_filesEnded, jobs);
}

void ProgressOutput::DrawStatus(const std::string& status, std::size_t finished, std::size_t jobs) {
    if (!m_statusIsTerminal || jobs == 0 || status.empty())
        return;
    // Example: 3 of 8 files ended gives 60 / 8 = 7 '#' and 13 '.'. min caps the bar if more files
    // ended than were queued.
    const std::size_t filled = std::min(kBarWidth, finished * kBarWidth / jobs);
    const std::string bar = Displayed(status) + " [" + std::string(filled, '#') +
                            std::string(kBarWidth - filled, '.') + "]";
    if (bar == m_drawn)
        return;
    // A carriage return plus ESC[K erases the terminal line before the bar is redrawn in place.
    std::fprintf(m_status, "\r\033[K%s", bar.c_str());
    std::fflush(m_status);
    m_drawn = bar;
}

void ProgressOutput::ClearStatus() {
    if (!m_statusIsTerminal || m_drawn.empty())
        return;
    std::fputs("\r\033[K", m_status);
    std::fflush(m_status);
    m_drawn.clear();
}

} // namespace Dropconv
