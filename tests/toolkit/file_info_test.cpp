/*
 * Tests getFileInfoSimple of QvToolkit against the fixture PDF files that ToolkitFiles::get
 * provides. A table pairs each fixture with a password and either the three password flags or the
 * error code expected. Further tests check encryption details, linearisation, reuse of one
 * QvFileInfo across calls, empty and null paths, and files that are not regular. Every error is
 * expected as a QvToolException.
 */
#include "toolkit_fixtures.h"

#include <toolkit/toolkit.h>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

using namespace QVZentadocCP;

namespace {

struct Flags {
    bool owner;     // getHaveOwnerPassword
    bool openOwner; // getHaveOpenOwnerPassword
    bool user;      // getHaveUserPassword
};

struct Case {
    const char* name;
    // A pointer to a ToolkitFiles member, so the table can be a constant and each case is read
    // through files.*c.file once the fixtures are fetched.
    std::string ToolkitFiles::*file;
    const char* password;
    std::optional<Flags> flags; // expected flags, or nothing when an error is expected
    // Read only when flags is empty.
    QV_ERROR_CODE error = QV_ERROR_NONE;
};

// The cases set the rules: a plain file ignores any password, and a wrong password on an
// owner-only file acts like none. A file with a user password needs the user or the owner password
// to open. Only the owner password (or a user password equal to it) sets openOwner.
const std::vector<Case> kCases = {
    {"plain, no password", &ToolkitFiles::plain, "", Flags{false, false, false}},
    {"plain, a password is ignored", &ToolkitFiles::plain, "whatever", Flags{false, false, false}},
    {"plain, null password", &ToolkitFiles::plain, nullptr, Flags{false, false, false}},
    {"owner only, no password", &ToolkitFiles::ownerOnly, "", Flags{true, false, false}},
    {"owner only, owner password", &ToolkitFiles::ownerOnly, "owner", Flags{true, true, false}},
    {"owner only, wrong password falls back to empty", &ToolkitFiles::ownerOnly, "wrong",
     Flags{true, false, false}},
    {"user+owner, no password", &ToolkitFiles::userOwner, "", std::nullopt,
     QV_ERROR_PASSWORD_REQUIRED},
    {"user+owner, null password", &ToolkitFiles::userOwner, nullptr, std::nullopt,
     QV_ERROR_PASSWORD_REQUIRED},
    {"user+owner, wrong password", &ToolkitFiles::userOwner, "wrong", std::nullopt,
     QV_ERROR_PASSWORD_REQUIRED},
    {"user+owner, user password", &ToolkitFiles::userOwner, "user", Flags{true, false, false}},
    {"user+owner, owner password", &ToolkitFiles::userOwner, "owner", Flags{true, true, false}},
    {"user=owner, no password", &ToolkitFiles::userIsOwner, "", std::nullopt,
     QV_ERROR_PASSWORD_REQUIRED},
    {"user=owner, the password", &ToolkitFiles::userIsOwner, "same", Flags{true, true, false}},
    {"user, all permissions, user password", &ToolkitFiles::userFull, "user",
     Flags{false, false, false}},
    {"user, all permissions, owner password", &ToolkitFiles::userFull, "owner",
     Flags{false, true, false}},
    {"RC4 128, no password", &ToolkitFiles::rc4Owner, "", Flags{true, false, false}},
    {"RC4 128, owner password", &ToolkitFiles::rc4Owner, "owner", Flags{true, true, false}},
    {"AES 128, no password", &ToolkitFiles::aes128User, "", std::nullopt,
     QV_ERROR_PASSWORD_REQUIRED},
    {"AES 128, user password", &ToolkitFiles::aes128User, "user", Flags{true, false, false}},
    {"repairable cross-reference table", &ToolkitFiles::repairable, "", Flags{false, false, false}},
    {"damaged beyond repair", &ToolkitFiles::damaged, "", std::nullopt, QV_ERROR_DAMAGED},
    {"not a PDF", &ToolkitFiles::notPdf, "", std::nullopt, QV_ERROR_NOT_PDF},
    {"missing file", &ToolkitFiles::missing, "", std::nullopt, QV_ERROR_FILE_OPEN},
};

// ASSERT_NO_THROW returns from the test, so an unexpected exception stops the remaining cases too.
TEST(QvToolkitTest, FlagsAndErrorsForEveryFixture) {
    const ToolkitFiles& files = ToolkitFiles::get();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string& path = files.*c.file;
        // A new toolkit and record for each case, so no case sees state left by another.
        QvToolkit toolkit;
        QvFileInfo info;
        if (c.flags) {
            ASSERT_NO_THROW(toolkit.getFileInfoSimple(path.c_str(), c.password, info));
            EXPECT_EQ(info.getHaveOwnerPassword(), c.flags->owner);
            EXPECT_EQ(info.getHaveOpenOwnerPassword(), c.flags->openOwner);
            EXPECT_EQ(info.getHaveUserPassword(), c.flags->user);
            // Every fixture in the table that opens is expected to have two pages.
            EXPECT_EQ(info.getMaxPageNumber(), 2);
        } else {
            try {
                toolkit.getFileInfoSimple(path.c_str(), c.password, info);
                // Reached only when nothing was thrown; an exception of another type leaves the
                // test body and fails it.
                ADD_FAILURE() << "no exception";
            } catch (const QvToolException& e) {
                EXPECT_EQ(e.getErrorCode(), c.error) << e.what();
                // The message must contain the full fixture path, the missing file included.
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
        }
    }
}

// Pins the numeric value of the password-required code, 5002, and not only its name.
TEST(QvToolkitTest, MissingOpenPasswordIsErrorCode5002) {
    QvToolkit toolkit;
    QvFileInfo info;
    try {
        toolkit.getFileInfoSimple(ToolkitFiles::get().userOwner.c_str(), "", info);
        FAIL() << "no exception";
    } catch (const QvToolException& e) {
        EXPECT_EQ(static_cast<int>(e.getErrorCode()), 5002);
    }
}

TEST(QvToolkitTest, EncryptionDetailsAreReported) {
    const ToolkitFiles& files = ToolkitFiles::get();
    QvToolkit toolkit;
    QvFileInfo info;
    toolkit.getFileInfoSimple(files.ownerOnly.c_str(), "", info);
    EXPECT_TRUE(info.getEncrypted());
    EXPECT_EQ(info.getEncryptionRevision(), 6);
    EXPECT_TRUE(permissionsRestricted(6, info.getPermissions()));

    toolkit.getFileInfoSimple(files.plain.c_str(), "", info);
    EXPECT_FALSE(info.getEncrypted());
    // An unencrypted file reports revision 0 and permissions 0 in the same record.
    EXPECT_EQ(info.getEncryptionRevision(), 0);
    EXPECT_EQ(info.getPermissions(), 0);
}

TEST(QvToolkitTest, WebOptimizeFollowsLinearization) {
    const ToolkitFiles& files = ToolkitFiles::get();
    QvToolkit toolkit;
    QvFileInfo info;
    toolkit.getFileInfoSimple(files.linearized.c_str(), "", info);
    EXPECT_TRUE(info.getWebOptimize());
    EXPECT_EQ(info.getMaxPageNumber(), 2);
    toolkit.getFileInfoSimple(files.plain.c_str(), "", info);
    EXPECT_FALSE(info.getWebOptimize());
}

// A failed call must leave the previous result in info untouched. A successful one must reset
// every flag, as when the plain file clears the owner flags set by the first call.
TEST(QvToolkitTest, ReusedRecordIsOverwrittenBySuccessAndKeptOnFailure) {
    const ToolkitFiles& files = ToolkitFiles::get();
    QvToolkit toolkit;
    QvFileInfo info;
    toolkit.getFileInfoSimple(files.userOwner.c_str(), "owner", info);
    ASSERT_TRUE(info.getHaveOpenOwnerPassword());

    EXPECT_THROW(toolkit.getFileInfoSimple(files.userOwner.c_str(), "wrong", info),
                 QvToolException);
    EXPECT_TRUE(info.getHaveOpenOwnerPassword());

    toolkit.getFileInfoSimple(files.plain.c_str(), "", info);
    EXPECT_FALSE(info.getHaveOwnerPassword());
    EXPECT_FALSE(info.getHaveOpenOwnerPassword());
}

TEST(QvToolkitTest, EmptyOrNullPathIsRefused) {
    QvToolkit toolkit;
    QvFileInfo info;
    // The cast gives the initializer list a single element type, const char*, for both nullptr and
    // the empty literal.
    for (const char* path : {static_cast<const char*>(nullptr), ""}) {
        try {
            toolkit.getFileInfoSimple(path, "", info);
            ADD_FAILURE() << "no exception";
        } catch (const QvToolException& e) {
            EXPECT_EQ(e.getErrorCode(), QV_ERROR_FILE_OPEN);
        }
    }
}

TEST(QvToolkitTest, OnlyRegularFilesAreRead) {
    QvToolkit toolkit;
    QvFileInfo info;
    TestSupport::TempDir dir;
    const std::string pipe = dir.file("pipe.pdf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A pipe without a writer would block an ordinary open for good.
    for (const std::string& path : {pipe, std::string("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path);
        try {
            toolkit.getFileInfoSimple(path.c_str(), "", info);
            ADD_FAILURE() << "no exception";
        } catch (const QvToolException& e) {
            EXPECT_EQ(e.getErrorCode(), QV_ERROR_FILE_OPEN);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

// Looser than OnlyRegularFilesAreRead: any error code is accepted except none and password
// required.
TEST(QvToolkitTest, FolderIsNotReadableAsFile) {
    QvToolkit toolkit;
    QvFileInfo info;
    TestSupport::TempDir dir;
    try {
        toolkit.getFileInfoSimple(dir.path().c_str(), "", info);
        FAIL() << "no exception";
    } catch (const QvToolException& e) {
        EXPECT_NE(e.getErrorCode(), QV_ERROR_PASSWORD_REQUIRED);
        EXPECT_NE(e.getErrorCode(), QV_ERROR_NONE);
    }
}

} // namespace
