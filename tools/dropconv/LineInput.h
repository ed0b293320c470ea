#pragma once

// Answers from standard input, one line each: typed at a terminal, or read from a pipe or a
// file when standard input is not a terminal. A Ctrl-C ends the wait like the end of input.

#include <optional>
#include <string>

namespace Dropconv {

class LineInput {
public:
    explicit LineInput(int fd = 0);

    bool IsTerminal() const { return m_terminal; }
    // The next line without its line end; nothing at the end of input or on Ctrl-C.
    // Without echo, the terminal does not show what is typed (passwords).
    std::optional<std::string> ReadLine(bool echo = true);

private:
    std::optional<std::string> TakeBufferedLine();

    int m_fd;
    bool m_terminal;
    bool m_ended = false;
    std::string m_buffer;
};

} // namespace Dropconv
