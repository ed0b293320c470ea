#pragma once

// The two prompts of the conversion run, answered on the terminal (or from standard input,
// one line per answer): the same-name prompt and the password prompt. Questions go to
// standard error, so that standard output holds only the progress lines.

#include "LineInput.h"

#include <optional>
#include <string>

namespace fw {
class CDialog;
}

namespace Dropconv {

class TerminalPrompts {
public:
    explicit TerminalPrompts(LineInput& input) : m_input(input) {}

    // Drives an open prompt until it ends; the end of input or Ctrl-C cancels it.
    void Answer(fw::CDialog& prompt);

private:
    void AnswerSameName(fw::CDialog& prompt);
    void AnswerPassword(fw::CDialog& prompt);
    void EchoAnswer(const std::optional<std::string>& answer) const;

    LineInput& m_input;
};

} // namespace Dropconv
