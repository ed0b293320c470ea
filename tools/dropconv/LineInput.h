#pragma once

// Answers from standard input, one line each: typed at a terminal, or read from a pipe or a
// file when standard input is not a terminal. A Ctrl-C ends the wait like the end of input.

#include <optional>
#include <string>
#include <termios.h>

namespace Dropconv {

class LineInput {
public:
    explicit LineInput(int fd = 0);

    bool IsTerminal() const { return m_terminal; }
    int Fd() const { return m_fd; }
    // The next line without its line end; nothing at the end of input or on Ctrl-C.
    std::optional<std::string> ReadLine();

private:
    std::optional<std::string> TakeBufferedLine();

    int m_fd;
    bool m_terminal;
    bool m_ended = false;
    std::string m_buffer;
};

// While it lives, a terminal does not show what is typed (passwords); made before the question
// is asked, so that no early keystroke is echoed.
class TerminalEchoOff {
public:
    explicit TerminalEchoOff(const LineInput& input);
    ~TerminalEchoOff();
    TerminalEchoOff(const TerminalEchoOff&) = delete;
    TerminalEchoOff& operator=(const TerminalEchoOff&) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

} // namespace Dropconv
