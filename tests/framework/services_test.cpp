// Desktop services of the headless backend: folder chooser, "open", documents folder.

#include "FrameworkTest.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fwtest {
namespace {

namespace fs = std::filesystem;

// Acceptance predicate for the chooser: only paths starting with '/' pass. The empty check comes
// first because front() on an empty string is undefined.
bool IsAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// The scripted answers are used up one per ChooseFolder call, in order. "relative/path" fails
// IsAbsolute and so yields nothing, and the fourth call finds no answer left.
TEST_F(FrameworkTest, FolderChooserTakesOnlyAcceptableAnswers) {
    backend.answerNextFolderChoice("/srv/out/");
    backend.answerNextFolderChoice("relative/path");
    backend.answerNextFolderChoice(std::nullopt);
    const FolderRequest request{"ファイル保存先の選択", "/home", IsAbsolute};
    EXPECT_EQ(ChooseFolder(request), "/srv/out/");
    EXPECT_EQ(ChooseFolder(request), std::nullopt); // OK was disabled for it
    EXPECT_EQ(ChooseFolder(request), std::nullopt); // cancelled
    EXPECT_EQ(ChooseFolder(request), std::nullopt); // nothing scripted
    const auto requests = backend.folderRequests();
    // Every call is recorded, including the one with no scripted answer, which makes four.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].title, "ファイル保存先の選択");
    EXPECT_EQ(requests[0].startFolder, "/home");
}

TEST_F(FrameworkTest, FolderHandlerSeesTheRequest) {
    // The handler builds its answer from the request: "/data/" + "sub/" gives "/data/sub/".
    backend.setFolderHandler([](const FolderRequest& r) { return r.startFolder + "sub/"; });
    EXPECT_EQ(ChooseFolder({"t", "/data/", nullptr}), "/data/sub/");
}

TEST_F(FrameworkTest, OpenDocumentIsRecordedAndReportsTheConfiguredResult) {
    // The result is true until setOpenDocumentResult changes it. Both calls are recorded whatever
    // they return.
    EXPECT_TRUE(OpenDocument("/opt/dv/manual/control.html"));
    backend.setOpenDocumentResult(false);
    EXPECT_FALSE(OpenDocument("/opt/dv/manual/etc.html"));
    EXPECT_EQ(backend.openedDocuments(),
              (std::vector<std::string>{"/opt/dv/manual/control.html", "/opt/dv/manual/etc.html"}));
}

// Points HOME at a temporary tree and clears the XDG variables, so the host's own settings cannot
// change what DocumentsFolder finds.
class XdgDocuments : public FrameworkTest {
protected:
    TestSupport::TempDir folder;
    // Declared after folder, so folder is constructed first and its path exists when root is
    // initialised.
    fs::path root{folder.path()};
    void SetUp() override {
        fs::create_directories(root / "home" / ".config");
        setenv("HOME", (root / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
    }
};

TEST_F(XdgDocuments, UserDirsEntryWithHomeIsExpanded) {
    fs::create_directories(root / "home" / "書類");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // DocumentsFolder reads it. $HOME in the entry expands to root/home.
    std::ofstream(root / "home" / ".config" / "user-dirs.dirs")
        << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/書類\"\n";
    EXPECT_EQ(DocumentsFolder(), (root / "home" / "書類").string());
}

TEST_F(XdgDocuments, FallsBackToDocumentsThenToHomeThenToNothing) {
    // With no user-dirs file and no Documents folder, home itself is returned. Once Documents
    // exists it wins, and a HOME that does not exist gives nothing.
    EXPECT_EQ(DocumentsFolder(), (root / "home").string());
    fs::create_directories(root / "home" / "Documents");
    EXPECT_EQ(DocumentsFolder(), (root / "home" / "Documents").string());
    setenv("HOME", (root / "gone").c_str(), 1);
    EXPECT_EQ(DocumentsFolder(), std::nullopt);
}

TEST_F(XdgDocuments, ScriptedFolderWins) {
    // A scripted value takes precedence over the environment. Scripting nullopt makes the call
    // report nothing rather than fall back to HOME.
    backend.setDocumentsFolder("/scripted");
    EXPECT_EQ(DocumentsFolder(), "/scripted");
    backend.setDocumentsFolder(std::nullopt);
    EXPECT_EQ(DocumentsFolder(), std::nullopt);
}

} // namespace
} // namespace fwtest
