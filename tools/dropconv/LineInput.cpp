/*
 * Reads answer lines from a descriptor through a buffer. Each wait is a poll on both the input and
 * the interrupt descriptor, so Ctrl-C can end it. TerminalEchoOff hides typing by turning termios
 * echo off, and its destructor restores the saved settings.
 */
#include "LineInput.h"

#include "Interrupt.h"

#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace Dropconv {

TerminalEchoOff::TerminalEchoOff(const LineInput& input) : m_fd(input.Fd()) {
    // When the input is not a terminal or its attributes cannot be read, m_active stays false and
    // the destructor restores nothing.
    if (!input.IsTerminal() || tcgetattr(m_fd, &m_saved) != 0)
        return;
    termios quiet = m_saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    // ECHONL still echoes the newline, so the cursor leaves the prompt line after Enter.
    quiet.c_lflag |= ECHONL;
    // Now, not after a flush: answers typed ahead are kept.
    m_active = tcsetattr(m_fd, TCSANOW, &quiet) == 0;
}

TerminalEchoOff::~TerminalEchoOff() {
    if (m_active)
        tcsetattr(m_fd, TCSANOW, &m_saved);
}

LineInput::LineInput(int fd) : m_fd(fd), m_terminal(isatty(fd) != 0) {}

std::optional<std::string> LineInput::TakeBufferedLine() {
    const std::size_t end = m_buffer.find('\n');
    if (end == std::string::npos)
        return std::nullopt;
    std::string line = m_buffer.substr(0, end);
    m_buffer.erase(0, end + 1);
    // A CR before the LF is dropped, so "yes\r\n" gives "yes".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<std::string> LineInput::ReadLine() {
    if (std::optional<std::string> line = TakeBufferedLine())
        return line;
    // Lines already buffered are still handed out after the end of input or a Ctrl-C.
    if (m_ended || InterruptPending())
        return std::nullopt;
    while (true) {
        pollfd watched[2] = {{m_fd, POLLIN, 0}, {InterruptFd(), POLLIN, 0}};
        // Without an interrupt descriptor, only the input is watched.
        const nfds_t count = InterruptFd() >= 0 ? 2 : 1;
        if (poll(watched, count, -1) < 0) {
            if (errno == EINTR && !InterruptPending())
                continue;
            return std::nullopt;
        }
        if (InterruptPending())
            return std::nullopt;
        char chunk[512];
        const ssize_t got = read(m_fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The end of input: a last line without its line end still counts.
            m_ended = true;
            if (m_buffer.empty())
                return std::nullopt;
            std::string last = std::move(m_buffer);
            m_buffer.clear();
            return last;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(got));
        if (std::optional<std::string> line = TakeBufferedLine())
            return line;
    }
}

} // namespace Dropconv
