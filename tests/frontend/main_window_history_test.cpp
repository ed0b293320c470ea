// The output-folder history: load with gaps, the twelve-entries rule, browsing, and the
// existence test of a folder.

#include "WindowsFixture.h"

#include "resources/Resources.h"

namespace windows_test {
namespace {

// Builds the value name for a history index; for example, 11 gives outpath-11.
std::string valueName(int index) {
    return "outpath-" + std::to_string(index);
}

// Values are read by index rather than by storage order, so 3 comes before 7. The sentinel at 5 is
// skipped, and index 10 lies beyond the ten that are read. Closing the window saves, so afterwards
// only the two loaded entries remain, renumbered from 0.
TEST_F(WindowsTest, HistoryWithGapsLoadsInIndexOrder) {
    install();
    storeUserString("PDFtoWP_OUTFolder", "outpath-7", "/seven/");
    storeUserString("PDFtoWP_OUTFolder", "outpath-3", "/three/");
    storeUserString("PDFtoWP_OUTFolder", "outpath-5", "invalid"); // the sentinel: absent
    storeUserString("PDFtoWP_OUTFolder", "outpath-10", "/ten/");  // never read
    runMainWindow([&](CDropverterDlg& w) {
        EXPECT_EQ(w.GetItems(res::IDC_FOLDER_LIST),
                  (std::vector<std::string>{"/three/", "/seven/"}));
        EXPECT_EQ(w.GetCurSel(res::IDC_FOLDER_LIST), 0);
        EXPECT_EQ(w.FolderHistory(), (std::vector<std::string>{"/three/", "/seven/"}));
    });
    // The save rewrites the subkey: the entries renumbered, the others gone.
    const auto values = userValues("PDFtoWP_OUTFolder");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 2u);
    EXPECT_EQ(userString("PDFtoWP_OUTFolder", "outpath-0"), "/three/");
    EXPECT_EQ(userString("PDFtoWP_OUTFolder", "outpath-1"), "/seven/");
}

// With no documents folder to offer, the list still holds one entry, an empty string.
TEST_F(WindowsTest, WithoutADocumentsFolderTheHistoryHoldsOneEmptyEntry) {
    install();
    backend.setDocumentsFolder(std::nullopt);
    runMainWindow([&](CDropverterDlg& w) {
        EXPECT_EQ(w.GetItems(res::IDC_FOLDER_LIST), std::vector<std::string>{""});
    });
}

// Twelve folder choices are queued for twelve Browse clicks, and Browse refuses the first click
// until the specified-folder radio is chosen. Each chosen folder goes to the front with a slash
// appended, so folders[11] ends up first and the list counts 13, with the documents folder last.
// All 13 are saved, but reopening loads only the first ten, out11 down to out2, and restores
// specified-folder mode.
TEST_F(WindowsTest, TwelveFoldersAreAllSavedAndTheFirstTenComeBack) {
    install();
    std::vector<std::string> folders;
    for (int i = 0; i < 12; ++i) {
        folders.push_back(dir.file("out" + std::to_string(i)));
        std::filesystem::create_directory(folders.back());
        backend.answerNextFolderChoice(folders.back());
    }
    runMainWindow([&](CDropverterDlg& w) {
        EXPECT_FALSE(w.UserClick(res::IDC_BROWSE)); // disabled in same-folder mode
        ASSERT_TRUE(w.UserClick(res::IDC_SPECIFIED_FOLDER));
        for (int i = 0; i < 12; ++i) {
            ASSERT_TRUE(w.UserClick(res::IDC_BROWSE));
        }
        EXPECT_EQ(w.GetCount(res::IDC_FOLDER_LIST), 13); // and the documents folder
        EXPECT_EQ(w.GetLBText(res::IDC_FOLDER_LIST, 0), folders[11] + "/");
    });
    const auto values = userValues("PDFtoWP_OUTFolder");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 13u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(userString("PDFtoWP_OUTFolder", valueName(i)), folders[11 - i] + "/");
    }
    EXPECT_EQ(userString("PDFtoWP_OUTFolder", valueName(12)), dir.file("Documents") + "/");

    runMainWindow([&](CDropverterDlg& w) {
        const std::vector<std::string> items = w.GetItems(res::IDC_FOLDER_LIST);
        ASSERT_EQ(items.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(items[static_cast<std::size_t>(i)], folders[11 - i] + "/");
        }
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_SPECIFIED_FOLDER), 1);
    });
}

// The chosen /DATA/reports matches the listed /data/Reports/ without regard to case. The old entry
// is removed and the new spelling is placed first with a slash added. The chooser starts at the
// selected item, index 0, with its trailing separator stripped.
TEST_F(WindowsTest, BrowsingToAFolderAlreadyListedMovesItToTheFront) {
    install();
    storeUserString("PDFtoWP_OUTFolder", "outpath-0", "/data/first/");
    storeUserString("PDFtoWP_OUTFolder", "outpath-1", "/data/Reports/");
    storeUserString("PDFtoWP_OUTFolder", "outpath-2", "/data/last/");
    storeUserInt("SaveFolder", "same", 1);
    backend.answerNextFolderChoice("/DATA/reports");
    runMainWindow([&](CDropverterDlg& w) {
        ASSERT_TRUE(w.UserClick(res::IDC_BROWSE));
        EXPECT_EQ(w.GetItems(res::IDC_FOLDER_LIST),
                  (std::vector<std::string>{"/DATA/reports/", "/data/first/", "/data/last/"}));
        EXPECT_EQ(w.GetCurSel(res::IDC_FOLDER_LIST), 0);
    });
    const auto requests = backend.folderRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "ファイル保存先の選択");
    EXPECT_EQ(requests[0].startFolder, "/data/first"); // without its trailing separator
}

// The first Browse is cancelled, yet it still switches to specified-folder mode and rebuilds the
// list from history; the selection moves from 1 back to 0 and the list's enabled state is left
// alone. The second answer is a relative path that the chooser's rule refuses, so the history is
// unchanged.
TEST_F(WindowsTest, BrowseChoosesSpecifiedModeAndACancelOnlyRebuildsTheList) {
    install();
    storeUserString("PDFtoWP_OUTFolder", "outpath-0", "/a/");
    storeUserString("PDFtoWP_OUTFolder", "outpath-1", "/b/");
    storeUserInt("SaveFolder", "same", 1);
    backend.answerNextFolderChoice(std::nullopt);
    backend.answerNextFolderChoice("relative/path"); // refused by the chooser's OK rule
    runMainWindow([&](CDropverterDlg& w) {
        ASSERT_TRUE(w.UserSelect(res::IDC_FOLDER_LIST, 1));
        // Same-folder mode with the browse button still enabled, as after a run.
        w.CheckRadioButton(res::IDC_SAME_FOLDER, res::IDC_SPECIFIED_FOLDER, res::IDC_SAME_FOLDER);
        w.EnableDlgItem(res::IDC_FOLDER_LIST, false);
        ASSERT_TRUE(w.UserClick(res::IDC_BROWSE));
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_SPECIFIED_FOLDER), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_SAME_FOLDER), 0);
        EXPECT_FALSE(w.IsDlgItemEnabled(res::IDC_FOLDER_LIST)); // keeps its state
        EXPECT_EQ(w.GetItems(res::IDC_FOLDER_LIST), (std::vector<std::string>{"/a/", "/b/"}));
        EXPECT_EQ(w.GetCurSel(res::IDC_FOLDER_LIST), 0);
        ASSERT_TRUE(w.UserClick(res::IDC_BROWSE));
        EXPECT_EQ(w.FolderHistory(), (std::vector<std::string>{"/a/", "/b/"}));
    });
    const auto requests = backend.folderRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The start folder comes from the item selected before the first click, /b/, without its
    // slash.
    EXPECT_EQ(requests[0].startFolder, "/b");
    ASSERT_TRUE(requests[0].acceptable);
    // The acceptance rule recorded with the first request takes only absolute paths: / and
    // /home/user pass, while relative, empty and ~/x do not.
    for (const auto& [path, accepted] : std::vector<std::pair<std::string, bool>>{
             {"/", true}, {"/home/user", true}, {"relative", false}, {"", false}, {"~/x", false}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(requests[0].acceptable(path), accepted);
    }
}

// The specified-folder radio enables the list and Browse, and same-folder disables both. The test
// pins that ending in specified-folder mode is stored as 1 under the value named same.
TEST_F(WindowsTest, RadiosSwitchTheFolderControls) {
    install();
    runMainWindow([&](CDropverterDlg& w) {
        ASSERT_TRUE(w.UserClick(res::IDC_SPECIFIED_FOLDER));
        EXPECT_TRUE(w.IsDlgItemEnabled(res::IDC_FOLDER_LIST));
        EXPECT_TRUE(w.IsDlgItemEnabled(res::IDC_BROWSE));
        ASSERT_TRUE(w.UserClick(res::IDC_SAME_FOLDER));
        EXPECT_FALSE(w.IsDlgItemEnabled(res::IDC_FOLDER_LIST));
        EXPECT_FALSE(w.IsDlgItemEnabled(res::IDC_BROWSE));
        ASSERT_TRUE(w.UserClick(res::IDC_SPECIFIED_FOLDER));
    });
    EXPECT_EQ(userInt("SaveFolder", "same"), 1);
}

// FolderExists is static and needs no window. Directories pass with or without a trailing slash,
// as does a symlink to one, and the root passes. A regular file, a missing path, an empty string
// and a drive-letter name all fail.
TEST_F(WindowsTest, FolderExistsOnlyForFolders) {
    std::filesystem::create_directory(dir.file("real"));
    TestSupport::writeFile(dir.file("file.txt"), "x");
    std::filesystem::create_directory_symlink(dir.file("real"), dir.file("link"));
    struct Case {
        std::string path;
        bool exists;
    };
    const std::vector<Case> cases = {
        {dir.file("real"), true},
        {dir.file("real") + "/", true},
        {dir.file("link") + "/", true},
        {dir.file("file.txt"), false},
        {dir.file("missing/"), false},
        {"", false},
        {"/", true},
        {"C:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CDropverterDlg::FolderExists(c.path), c.exists);
    }
}

// Removing the missing folder selected at index 1 drops it from both the list and the history and
// selects index 0. After closing, the saved values are renumbered, so /also/ moves from outpath-2
// to outpath-1.
TEST_F(WindowsTest, AMissingOutputFolderLeavesListAndHistory) {
    install();
    storeUserString("PDFtoWP_OUTFolder", "outpath-0", "/keep/");
    storeUserString("PDFtoWP_OUTFolder", "outpath-1", "/gone/");
    storeUserString("PDFtoWP_OUTFolder", "outpath-2", "/also/");
    storeUserInt("SaveFolder", "same", 1);
    runMainWindow([&](CDropverterDlg& w) {
        ASSERT_TRUE(w.UserSelect(res::IDC_FOLDER_LIST, 1));
        w.RemoveMissingOutputFolder(w.GetDlgItemText(res::IDC_FOLDER_LIST));
        EXPECT_EQ(w.GetItems(res::IDC_FOLDER_LIST), (std::vector<std::string>{"/keep/", "/also/"}));
        EXPECT_EQ(w.GetCurSel(res::IDC_FOLDER_LIST), 0);
        EXPECT_EQ(w.FolderHistory(), (std::vector<std::string>{"/keep/", "/also/"}));
        // Only an exact match is removed from the history.
        EXPECT_FALSE(w.RemoveFolderFromHistory("/KEEP/"));
    });
    EXPECT_EQ(userValues("PDFtoWP_OUTFolder")->size(), 2u);
    EXPECT_EQ(userString("PDFtoWP_OUTFolder", "outpath-1"), "/also/");
}

} // namespace
} // namespace windows_test
