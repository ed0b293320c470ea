#pragma once

// Asks the PDF toolkit whether a document needs a password and prompts for it until the
// toolkit accepts one or the user gives up.

#include <optional>
#include <string>
#include <string_view>

// The accepted password on its way to the option store: at most 32 bytes and a NUL, in a
// zero-filled field of 36 bytes.
struct PasswordHandOver {
    static constexpr std::size_t kMaxLength = 32;
    char password[36] = {};

    // False, leaving the field empty, when the password is longer than the record holds.
    bool Set(std::string_view text);
    std::string_view Get() const;
    void Clear();
};

// The password prompt as the query sees it. Mode kEditPassword asks for the editing
// (permissions) password, kOpenPassword for the one that opens the document. Returns the typed
// password after OK, nothing after any other ending.
class IPasswordPrompt {
public:
    static constexpr int kEditPassword = 0;
    static constexpr int kOpenPassword = 1;

    virtual ~IPasswordPrompt() = default;
    virtual std::optional<std::string> Ask(const std::string& path, int mode,
                                           const std::string& currentPassword) = 0;
};

enum class PasswordDecision { Accept, PromptEditPassword, PromptOpenPassword };

// The decision on the toolkit's three password flags of one attempt.
PasswordDecision DecidePassword(bool haveOwnerPassword, bool openedWithOwnerPassword,
                                bool haveUserPassword);

// Why the query said 0.
struct PasswordRefusal {
    bool byUser = false; // a prompt was not confirmed; otherwise the file was refused
    std::string reason;
};

// 1 when the file may be converted (handOver then holds the accepted password, empty for an
// unprotected file), 0 when it must be skipped: a prompt that was not confirmed, a toolkit
// error other than the missing open password, or a password too long to be handed over.
// After 0, refusal (when given) says why.
int QueryOpenPassword(const std::string& sourcePath, std::string password,
                      PasswordHandOver& handOver, IPasswordPrompt& prompt,
                      PasswordRefusal* refusal = nullptr);
