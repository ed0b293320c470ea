// The password decision and the prompt loop, on PDF files encrypted by the qpdf command line.

#include "conversion/PasswordQuery.h"

#include "TempDir.h"
#include "pdf_builder.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using TestSupport::TempDir;

TEST(DecidePasswordTest, TheDecisionTable) {
    struct Case {
        bool owner, openedWithOwner, user;
        PasswordDecision decision;
    };
    const std::vector<Case> cases = {
        {true, true, false, PasswordDecision::Accept},
        {true, true, true, PasswordDecision::Accept},
        {true, false, false, PasswordDecision::PromptEditPassword},
        {true, false, true, PasswordDecision::PromptEditPassword},
        {false, false, false, PasswordDecision::Accept},
        {false, true, false, PasswordDecision::Accept},
        {false, false, true, PasswordDecision::PromptOpenPassword},
        {false, true, true, PasswordDecision::PromptOpenPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owner << c.openedWithOwner << c.user);
        EXPECT_EQ(DecidePassword(c.owner, c.openedWithOwner, c.user), c.decision);
    }
}

TEST(PasswordHandOverTest, HoldsAtMost32BytesInAZeroFilledField) {
    PasswordHandOver handOver;
    EXPECT_TRUE(handOver.Set(std::string(32, 'p')));
    EXPECT_EQ(handOver.Get(), std::string(32, 'p'));
    EXPECT_EQ(handOver.password[32], '\0');
    EXPECT_TRUE(handOver.Set("ab"));
    EXPECT_EQ(handOver.Get(), "ab");
    EXPECT_EQ(handOver.password[2], '\0'); // the longer password before is gone
    EXPECT_EQ(handOver.password[31], '\0');
    EXPECT_FALSE(handOver.Set(std::string(33, 'p')));
    EXPECT_EQ(handOver.Get(), "");
}

// The user at the password prompt: answers in order (nothing = cancel), and what was asked.
class ScriptedPrompt : public IPasswordPrompt {
public:
    struct Question {
        std::string path;
        int mode;
        std::string current;
    };
    explicit ScriptedPrompt(std::deque<std::optional<std::string>> answers)
        : answers_(std::move(answers)) {}

    std::optional<std::string> Ask(const std::string& path, int mode,
                                   const std::string& current) override {
        questions.push_back({path, mode, current});
        if (answers_.empty())
            return std::nullopt;
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::vector<Question> questions;
    bool allAnswered() const { return answers_.empty(); }

private:
    std::deque<std::optional<std::string>> answers_;
};

class PasswordQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        plain = dir->file("plain.pdf");
        TestSupport::writeFile(plain, TestFixtures::makeTextPdf({{"Protected text"}}));
        ownerOnly = encrypt("owner-only.pdf", "", "owner", {"--modify=none"});
        userOwner = encrypt("user-owner.pdf", "user", "owner", {"--print=none"});
        userFull = encrypt("user-full.pdf", "user", "owner", {});
        exactly32 = encrypt("user-32.pdf", std::string(32, 'k'), "owner32", {});
        tooLong = encrypt("user-40.pdf", std::string(40, 'k'), "owner40", {});
        notPdf = dir->file("notes.txt");
        TestSupport::writeFile(notPdf, "not a pdf\n");
    }
    static void TearDownTestSuite() { delete dir; }

    static std::string encrypt(const std::string& name, const std::string& user,
                               const std::string& owner, const std::vector<std::string>& limits) {
        const std::string path = dir->file(name);
        TestFixtures::qpdfEncrypt(plain, path, user, owner, limits);
        return path;
    }

    static TempDir* dir;
    static std::string plain, ownerOnly, userOwner, userFull, exactly32, tooLong, notPdf;
};

TempDir* PasswordQueryTest::dir = nullptr;
std::string PasswordQueryTest::plain, PasswordQueryTest::ownerOnly, PasswordQueryTest::userOwner,
    PasswordQueryTest::userFull, PasswordQueryTest::exactly32, PasswordQueryTest::tooLong,
    PasswordQueryTest::notPdf;

constexpr int kEdit = IPasswordPrompt::kEditPassword;
constexpr int kOpen = IPasswordPrompt::kOpenPassword;

TEST_F(PasswordQueryTest, PromptSequencesAndOutcomes) {
    struct Case {
        const char* name;
        std::string* file;
        std::deque<std::optional<std::string>> answers;
        std::vector<int> modes;            // the prompts shown, in order
        std::vector<std::string> currents; // the password each prompt was handed
        int result;
        std::string handedOver;
    };
    const std::vector<Case> cases = {
        {"unencrypted", &plain, {}, {}, {}, 1, ""},
        {"restricted: editing password until the owner's",
         &ownerOnly,
         {"wrong", "owner"},
         {kEdit, kEdit},
         {"", "wrong"},
         1,
         "owner"},
        {"open password first, then the editing password",
         &userOwner,
         {"user", "owner"},
         {kOpen, kEdit},
         {"", "user"},
         1,
         "owner"},
        {"a wrong open password asks again",
         &userOwner,
         {"nope", "owner"},
         {kOpen, kOpen},
         {"", "nope"},
         1,
         "owner"},
        {"open password of an unrestricted file", &userFull, {"user"}, {kOpen}, {""}, 1, "user"},
        {"cancelled open password", &userFull, {std::nullopt}, {kOpen}, {""}, 0, ""},
        {"cancelled editing password",
         &userOwner,
         {"user", std::nullopt},
         {kOpen, kEdit},
         {"", "user"},
         0,
         ""},
        {"32-byte password",
         &exactly32,
         {std::string(32, 'k')},
         {kOpen},
         {""},
         1,
         std::string(32, 'k')},
        {"password too long to hand over", &tooLong, {std::string(40, 'k')}, {kOpen}, {""}, 0, ""},
        {"not a PDF: skipped without a prompt", &notPdf, {}, {}, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompt prompt(c.answers);
        PasswordHandOver handOver;
        handOver.Set("stale");
        EXPECT_EQ(QueryOpenPassword(*c.file, "", handOver, prompt), c.result);
        EXPECT_EQ(handOver.Get(), c.handedOver);
        ASSERT_EQ(prompt.questions.size(), c.modes.size());
        for (std::size_t i = 0; i < c.modes.size(); ++i) {
            EXPECT_EQ(prompt.questions[i].mode, c.modes[i]) << i;
            EXPECT_EQ(prompt.questions[i].current, c.currents[i]) << i;
            EXPECT_EQ(prompt.questions[i].path, *c.file);
        }
        EXPECT_TRUE(prompt.allAnswered());
    }
}

TEST_F(PasswordQueryTest, AMissingFileIsSkippedWithoutAPrompt) {
    ScriptedPrompt prompt({});
    PasswordHandOver handOver;
    EXPECT_EQ(QueryOpenPassword(dir->file("gone.pdf"), "", handOver, prompt), 0);
    EXPECT_TRUE(prompt.questions.empty());
}

} // namespace
