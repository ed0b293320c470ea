/*
 * Answers the conversion run's same-name and password prompts from a LineInput, with questions
 * written to standard error, and turns each answer into the clicks and edits a user would make on
 * the prompt. Answer picks the handler by the prompt's template and cancels whatever is still open
 * afterwards. AnswerSameName loops until the prompt ends. AnswerPassword reads with echo off and
 * calls itself again when the prompt refuses the text. In each handler, the end of input cancels
 * the prompt.
 */
#include "TerminalPrompts.h"

#include "framework/Dialog.h"
#include "resources/Resources.h"

#include <cstdio>
#include <string>

namespace Dropconv {

namespace {

void Ask(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

// Only ASCII letters are folded; other bytes, such as those of UTF-8 text, pass through unchanged.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

void TerminalPrompts::Answer(fw::CDialog& prompt) {
    if (prompt.TemplateId() == res::IDD_SAME_NAME)
        AnswerSameName(prompt);
    else if (prompt.TemplateId() == res::IDD_PASSWORD)
        AnswerPassword(prompt);
    // Covers prompts of any other template and any handler that returned with the prompt still
    // open, so the run never waits on a prompt nobody answers.
    if (prompt.IsOpen() && !prompt.HasEnded())
        prompt.UserClick(fw::IDCANCEL);
}

void TerminalPrompts::EchoAnswer(const std::optional<std::string>& answer) const {
    // Answers read from a pipe appear after their question, as typed ones do.
    if (!m_input.IsTerminal())
        Ask((answer ? *answer : std::string("(end of input)")) + "\n");
    else if (!answer)
        Ask("\n");
}

void TerminalPrompts::AnswerSameName(fw::CDialog& prompt) {
    const std::string planned =
        prompt.GetDlgItemText(res::IDC_NEW_NAME) + prompt.GetDlgItemText(res::IDC_EXTENSION);
    Ask(prompt.GetWindowText() + ": " + planned + "\n" + "保存先に同名ファイルがあります。\n");
    // A rename to a taken or too long name leaves the prompt open, so the loop asks the whole
    // question again.
    while (prompt.IsOpen() && !prompt.HasEnded()) {
        Ask("[o] 上書き  [a] すべて上書き  [r] 別名で保存  [c] キャンセル > ");
        const std::optional<std::string> answer = m_input.ReadLine();
        EchoAnswer(answer);
        if (!answer) {
            prompt.UserClick(fw::IDCANCEL);
            return;
        }
        const std::string choice = Lower(*answer);
        if (choice == "o" || choice == "overwrite") {
            prompt.UserClick(res::IDC_OVERWRITE);
        } else if (choice == "a" || choice == "all" || choice == "overwrite-all") {
            prompt.UserClick(res::IDC_OVERWRITE_ALL);
        } else if (choice == "c" || choice == "cancel") {
            prompt.UserClick(fw::IDCANCEL);
        } else if (choice == "r" || choice == "rename") {
            Ask("新しいファイル名 (" + prompt.GetDlgItemText(res::IDC_EXTENSION) + " なし) > ");
            const std::optional<std::string> name = m_input.ReadLine();
            EchoAnswer(name);
            if (!name) {
                prompt.UserClick(fw::IDCANCEL);
                return;
            }
            // A name that is taken or too long keeps the prompt open with a message.
            prompt.UserEdit(res::IDC_NEW_NAME, *name);
            prompt.UserClick(fw::IDOK);
        } else {
            Ask("o, a, r or c, please.\n");
        }
    }
}

void TerminalPrompts::AnswerPassword(fw::CDialog& prompt) {
    std::optional<std::string> password;
    {
        const TerminalEchoOff quiet(m_input);
        Ask(prompt.GetDlgItemText(res::IDC_PASSWORD_PROMPT) + "\n" + "ファイル名：" +
            prompt.GetDlgItemText(res::IDC_FILE_NAME) + "\n" + "パスワード：");
        // Echo is off only while this line is read; the guard restores it before the newline below
        // is printed.
        password = m_input.ReadLine();
    }
    if (!m_input.IsTerminal() || !password)
        Ask("\n");
    if (!password) {
        prompt.UserClick(fw::IDCANCEL);
        return;
    }
    prompt.UserEdit(res::IDC_PASSWORD, *password);
    // Reading the field back is how a refused edit is detected, since UserEdit itself reports
    // nothing.
    if (prompt.GetDlgItemText(res::IDC_PASSWORD) != *password) {
        // Refused by the prompt (too long, or not writable in code page 932): say why and
        // ask again rather than send a cut password.
        Ask(prompt.GetDlgItemText(res::IDC_PASSWORD_PROMPT) + "\n");
        prompt.UserEdit(res::IDC_PASSWORD, "");
        // The retry clears the field first; the end of input at the retry cancels the prompt
        // there.
        AnswerPassword(prompt);
        return;
    }
    prompt.UserClick(fw::IDOK);
}

} // namespace Dropconv
