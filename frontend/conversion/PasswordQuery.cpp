/*
 * Decides whether a PDF may be converted. It opens the file through the toolkit with a candidate
 * password and, while the toolkit's flags or error say a password is missing, asks the prompt for
 * another one. TryOpen turns one toolkit call into an Attempt, using DecidePassword on the
 * file-info flags. QueryOpenPassword loops over attempts, feeding each typed password into the
 * next. The accepted password leaves through PasswordHandOver, whose field is cleared at the start
 * of the query and of every Set, so a refused query leaves it empty.
 */
#include "conversion/PasswordQuery.h"

#include <toolkit/toolkit.h>

#include <algorithm>
#include <cstring>

using namespace QVZentadocCP;

// Clearing before the length check means a rejected password leaves an empty field, not the
// previous one. At most 32 bytes are copied into the 36-byte field, so the byte after them stays
// zero and Get() finds the end.
bool PasswordHandOver::Set(std::string_view text) {
    Clear();
    if (text.size() > kMaxLength)
        return false;
    std::copy(text.begin(), text.end(), password);
    return true;
}

std::string_view PasswordHandOver::Get() const {
    // The field is zero-filled, so strnlen stops at the first zero after the text; the bound keeps
    // the view within kMaxLength bytes.
    return std::string_view(password, strnlen(password, kMaxLength));
}

void PasswordHandOver::Clear() {
    std::memset(password, 0, sizeof password);
}

// Owner flags come first: a file with an owner password is accepted only when it was opened with
// that password, e.g. (true, false, true) gives PromptEditPassword. Without one, a user password
// asks for the open password, and no password at all accepts.
PasswordDecision DecidePassword(bool haveOwnerPassword, bool openedWithOwnerPassword,
                                bool haveUserPassword) {
    if (haveOwnerPassword)
        return openedWithOwnerPassword ? PasswordDecision::Accept
                                       : PasswordDecision::PromptEditPassword;
    return haveUserPassword ? PasswordDecision::PromptOpenPassword : PasswordDecision::Accept;
}

namespace {

enum class Attempt { Accepted, NeedsEditPassword, NeedsOpenPassword, Refused };

// toolkitMessage: why the toolkit refused the file.
Attempt TryOpen(const std::string& sourcePath, const std::string& password, QvFileInfo& info,
                std::string& toolkitMessage) {
    try {
        const QvToolkit toolkit;
        toolkit.getFileInfoSimple(sourcePath.c_str(), password.c_str(), info);
    } catch (const QvToolException& error) {
        // A missing open password is not a refusal: it sends the query to the prompt in
        // open-password mode.
        if (error.getErrorCode() == QV_ERROR_PASSWORD_REQUIRED)
            return Attempt::NeedsOpenPassword;
        toolkitMessage = error.what();
        return Attempt::Refused;
    } catch (const std::exception& error) {
        toolkitMessage = error.what();
        return Attempt::Refused;
    } catch (...) {
        toolkitMessage = "unknown error";
        return Attempt::Refused;
    }
    // Read as the maker's library is read after every call; nothing depends on them.
    [[maybe_unused]] const bool webOptimized = info.getWebOptimize();
    [[maybe_unused]] const long pages = info.getMaxPageNumber();
    switch (DecidePassword(info.getHaveOwnerPassword(), info.getHaveOpenOwnerPassword(),
                           info.getHaveUserPassword())) {
    case PasswordDecision::Accept:
        return Attempt::Accepted;
    case PasswordDecision::PromptEditPassword:
        return Attempt::NeedsEditPassword;
    case PasswordDecision::PromptOpenPassword:
        return Attempt::NeedsOpenPassword;
    }
    // Reached only for a value outside the three PasswordDecision enumerators.
    return Attempt::Refused;
}

} // namespace

int QueryOpenPassword(const std::string& sourcePath, std::string password,
                      PasswordHandOver& handOver, IPasswordPrompt& prompt,
                      PasswordRefusal* refusal) {
    // Every refusal goes through this lambda: it fills refusal when the caller passed one and
    // yields the query's 0.
    const auto refuse = [refusal](bool byUser, std::string reason) {
        if (refusal != nullptr)
            *refusal = PasswordRefusal{byUser, std::move(reason)};
        return 0;
    };
    // Cleared first so that no refusal path leaves an earlier password in the hand-over.
    handOver.Clear();
    QvFileInfo info;
    bool typedOne = false;
    while (true) {
        std::string toolkitMessage;
        // The first attempt uses the caller's password, which may be empty; later attempts use the
        // last typed one.
        const Attempt attempt = TryOpen(sourcePath, password, info, toolkitMessage);
        if (attempt == Attempt::Refused)
            return refuse(false, "damaged or unreadable: " + toolkitMessage);
        if (attempt == Attempt::Accepted) {
            // A password the toolkit accepted is still refused here when it is longer than 32
            // bytes.
            if (handOver.Set(password))
                return 1;
            return refuse(false, "the password is longer than " +
                                     std::to_string(PasswordHandOver::kMaxLength) + " bytes");
        }
        const int mode = attempt == Attempt::NeedsEditPassword ? IPasswordPrompt::kEditPassword
                                                               : IPasswordPrompt::kOpenPassword;
        // The prompt is given the password that just failed, or the starting one on the first
        // round.
        std::optional<std::string> typed = prompt.Ask(sourcePath, mode, password);
        if (!typed) {
            // typedOne tells a cancel after a wrong typed password apart from a cancel at the
            // first prompt; the mode picks which password the message names.
            if (typedOne)
                return refuse(true, mode == IPasswordPrompt::kEditPassword
                                        ? "wrong editing password; the prompt was cancelled"
                                        : "wrong password; the prompt was cancelled");
            return refuse(true, mode == IPasswordPrompt::kEditPassword
                                    ? "the editing password prompt was cancelled"
                                    : "the password prompt was cancelled");
        }
        password = std::move(*typed);
        typedOne = true;
    }
}
