// The conversion run asks the toolkit for a file's flags and prompts for a password until the
// file is accepted or the user gives up. These tests drive that loop with scripted answers and
// prove that it ends as soon as the right passwords have been given.
#include "toolkit_fixtures.h"

#include <toolkit/toolkit.h>

#include <gtest/gtest.h>

#include <ostream>

using namespace QVZentadocCP;

namespace {

// Which password the loop asks for: Editing when the opened file has an owner password not yet
// given, Open otherwise.
enum class Prompt { Editing, Open };

// Lets gtest print Prompt values by name in failure messages.
void PrintTo(Prompt prompt, std::ostream* out) {
    *out << (prompt == Prompt::Editing ? "editing" : "open");
}

struct Outcome {
    bool accepted = false;
    bool refused = false; // the toolkit rejected the file (no prompt can help)
    std::string password;
    std::vector<Prompt> prompts;
};

// Each attempt uses a fresh toolkit and the latest answer. A password-required error asks for the
// open password, any other error refuses the file, and running out of answers counts as
// cancelling. Sixteen attempts bound the loop.
Outcome askUntilAccepted(const std::string& path, const std::vector<std::string>& answers) {
    Outcome outcome;
    std::string password;
    std::size_t next = 0;
    for (int attempt = 0; attempt < 16; ++attempt) {
        Prompt prompt = Prompt::Open;
        try {
            QvToolkit toolkit;
            QvFileInfo info;
            toolkit.getFileInfoSimple(path.c_str(), password.c_str(), info);
            // Accepted when the owner password was given or, for a file without one, when there is
            // no user password. For userOwner with answers user, owner: the empty password throws
            // (Open prompt), user opens without openOwner (Editing prompt), and owner is accepted.
            if (info.getHaveOwnerPassword() ? info.getHaveOpenOwnerPassword()
                                            : !info.getHaveUserPassword()) {
                outcome.accepted = true;
                outcome.password = password;
                return outcome;
            }
            // A file that opened but is not accepted asks for the editing password if it has an
            // owner password; otherwise the Open prompt stays.
            prompt = info.getHaveOwnerPassword() ? Prompt::Editing : Prompt::Open;
        } catch (const QvToolException& e) {
            if (e.getErrorCode() != QV_ERROR_PASSWORD_REQUIRED) {
                outcome.refused = true;
                return outcome;
            }
        }
        // The prompt is recorded before the answers are checked, so a cancelled flow still lists
        // the prompt the user dismissed.
        outcome.prompts.push_back(prompt);
        if (next == answers.size()) {
            return outcome; // the user cancelled
        }
        // Each answer replaces the previous password instead of adding to it, so a wrong editing
        // password throws again and leads back to the Open prompt.
        password = answers[next++];
    }
    ADD_FAILURE() << "still prompting after every answer was given";
    return outcome;
}

struct Case {
    const char* name;
    std::string ToolkitFiles::*file;
    std::vector<std::string> answers;
    std::vector<Prompt> prompts;
    bool accepted;
    std::string password;
};

TEST(PasswordFlowTest, EveryFlowEndsOnceTheRightPasswordIsGiven) {
    using P = Prompt;
    const std::vector<Case> cases = {
        {"unencrypted: accepted at once", &ToolkitFiles::plain, {}, {}, true, ""},
        {"restricted: editing password",
         &ToolkitFiles::ownerOnly,
         {"owner"},
         {P::Editing},
         true,
         "owner"},
        {"restricted: wrong, then right",
         &ToolkitFiles::ownerOnly,
         {"wrong", "owner"},
         {P::Editing, P::Editing},
         true,
         "owner"},
        {"restricted: cancelled", &ToolkitFiles::ownerOnly, {}, {P::Editing}, false, ""},
        {"open password, then editing password",
         &ToolkitFiles::userOwner,
         {"user", "owner"},
         {P::Open, P::Editing},
         true,
         "owner"},
        {"owner password opens at once",
         &ToolkitFiles::userOwner,
         {"owner"},
         {P::Open},
         true,
         "owner"},
        {"wrong open password asks again",
         &ToolkitFiles::userOwner,
         {"wrong", "user", "owner"},
         {P::Open, P::Open, P::Editing},
         true,
         "owner"},
        {"wrong editing password asks for the open password again",
         &ToolkitFiles::userOwner,
         {"user", "wrong", "user", "owner"},
         {P::Open, P::Editing, P::Open, P::Editing},
         true,
         "owner"},
        {"open password cancelled", &ToolkitFiles::userOwner, {}, {P::Open}, false, ""},
        {"user equal to owner", &ToolkitFiles::userIsOwner, {"same"}, {P::Open}, true, "same"},
        {"open password, no restrictions",
         &ToolkitFiles::userFull,
         {"user"},
         {P::Open},
         true,
         "user"},
    };
    const ToolkitFiles& files = ToolkitFiles::get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = askUntilAccepted(files.*c.file, c.answers);
        EXPECT_FALSE(outcome.refused);
        EXPECT_EQ(outcome.accepted, c.accepted);
        EXPECT_EQ(outcome.password, c.password);
        EXPECT_EQ(outcome.prompts, c.prompts);
    }
}

TEST(PasswordFlowTest, UnusableFilesAreRefusedWithoutPrompt) {
    const ToolkitFiles& files = ToolkitFiles::get();
    for (const std::string* path : {&files.damaged, &files.notPdf, &files.missing}) {
        SCOPED_TRACE(*path);
        // One answer is on offer, so any prompt would show in prompts; refused files must stop
        // before the first one.
        const Outcome outcome = askUntilAccepted(*path, {"anything"});
        EXPECT_TRUE(outcome.refused);
        EXPECT_TRUE(outcome.prompts.empty());
    }
}

} // namespace
