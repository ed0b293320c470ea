#include "conversion/PasswordQuery.h"

#include <toolkit/toolkit.h>

#include <algorithm>
#include <cstring>

using namespace QVZentadocCP;

bool PasswordHandOver::Set(std::string_view text) {
    Clear();
    if (text.size() > kMaxLength)
        return false;
    std::copy(text.begin(), text.end(), password);
    return true;
}

std::string_view PasswordHandOver::Get() const {
    return std::string_view(password, strnlen(password, kMaxLength));
}

void PasswordHandOver::Clear() {
    std::memset(password, 0, sizeof password);
}

PasswordDecision DecidePassword(bool haveOwnerPassword, bool openedWithOwnerPassword,
                                bool haveUserPassword) {
    if (haveOwnerPassword)
        return openedWithOwnerPassword ? PasswordDecision::Accept
                                       : PasswordDecision::PromptEditPassword;
    return haveUserPassword ? PasswordDecision::PromptOpenPassword : PasswordDecision::Accept;
}

namespace {

enum class Attempt { Accepted, NeedsEditPassword, NeedsOpenPassword, Refused };

Attempt TryOpen(const std::string& sourcePath, const std::string& password, QvFileInfo& info) {
    try {
        const QvToolkit toolkit;
        toolkit.getFileInfoSimple(sourcePath.c_str(), password.c_str(), info);
    } catch (const QvToolException& error) {
        return error.getErrorCode() == QV_ERROR_PASSWORD_REQUIRED ? Attempt::NeedsOpenPassword
                                                                  : Attempt::Refused;
    } catch (...) {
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
    return Attempt::Refused;
}

} // namespace

int QueryOpenPassword(const std::string& sourcePath, std::string password,
                      PasswordHandOver& handOver, IPasswordPrompt& prompt) {
    handOver.Clear();
    QvFileInfo info;
    while (true) {
        const Attempt attempt = TryOpen(sourcePath, password, info);
        if (attempt == Attempt::Refused)
            return 0;
        if (attempt == Attempt::Accepted)
            return handOver.Set(password) ? 1 : 0;
        const int mode = attempt == Attempt::NeedsEditPassword ? IPasswordPrompt::kEditPassword
                                                               : IPasswordPrompt::kOpenPassword;
        std::optional<std::string> typed = prompt.Ask(sourcePath, mode, password);
        if (!typed)
            return 0;
        password = std::move(*typed);
    }
}
