// Start-up and exit of the program: single instance, installation lookup, the first state of
// the main window taken from the store, and the settings written back at exit.

#include "WindowsFixture.h"

#include "resources/Resources.h"

#include <platform/named_mutex.h>
#include <platform/temp_folder.h>
#include <platform/temp_folder_record.h>

#include <algorithm>

namespace windows_test {
namespace {

// Twenty ideographic spaces (U+3000) come before the invitation text, which is the last row of the
// progress list.
const std::string kInvitation = "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
                                "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
                                "PDFファイルをドラッグ＆ドロップしてください";

// A first start against an empty store must show every default and create the subkeys without
// values. At exit it must write the defaults back, remove the temporary folder and release the
// single-instance lock.
TEST_F(WindowsTest, FirstStartWithAnEmptyStoreShowsTheDefaults) {
    const std::string installFolder = install();
    std::string tempFolder;
    std::optional<std::string> tablePath;
    runMainWindow([&](CDropverterDlg& w) {
        EXPECT_EQ(w.GetItems(res::IDC_FORMAT_LIST),
                  (std::vector<std::string>{"Word97-2003へ", "一太郎8-2007へ", "Excel97-2003へ",
                                            "Textへ"}));
        EXPECT_EQ(w.GetCurSel(res::IDC_FORMAT_LIST), 0);
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_ASK_SAME_NAME), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_SAME_FOLDER), 1);
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_SPECIFIED_FOLDER), 0);
        EXPECT_FALSE(w.IsDlgItemEnabled(res::IDC_BROWSE));
        EXPECT_FALSE(w.IsDlgItemEnabled(res::IDC_FOLDER_LIST));
        // The default output folder is Documents under the test folder, with a trailing slash.
        EXPECT_EQ(w.GetItems(res::IDC_FOLDER_LIST),
                  std::vector<std::string>{dir.file("Documents") + "/"});
        EXPECT_EQ(w.GetCurSel(res::IDC_FOLDER_LIST), 0);

        // Six rows holding one ideographic space each, then the invitation: seven rows in all.
        std::vector<std::string> progress(6, "\u3000");
        progress.push_back(kInvitation);
        EXPECT_EQ(w.GetItems(res::IDC_PROGRESS_LIST), progress);

        // A separator (id 0, empty text) and then the about item with id 16, the lowest id of the
        // about range.
        EXPECT_EQ(w.GetSystemMenu(), (std::vector<fw::MenuItem>{
                                         {0, ""}, {16, "Textorra3 D&D のバージョン情報(&A)..."}}));
        EXPECT_EQ(w.GetIcon(), res::IDR_MAINFRAME);
        EXPECT_NE(w.GetStyle() & fw::wstyle::MinimizeBox, 0u);
        EXPECT_TRUE(w.AcceptsFiles());
        EXPECT_TRUE(w.IsInitialised());
        EXPECT_FALSE(w.IsOptionSheetOpen());
        EXPECT_EQ(w.InstallFolder(), installFolder);
        EXPECT_EQ(app.InstallFolder(), installFolder);
        EXPECT_TRUE(app.OwnsInstanceMutex());
        EXPECT_EQ(app.MainWindow(), &w);

        // Reading the settings made their subkeys, still without values.
        for (const char* subkey :
             {"OutWP", "CheckExistSameFile", "SaveFolder", "DlgPosition", "PDFtoWP_OUTFolder"}) {
            SCOPED_TRACE(subkey);
            const auto values = userValues(subkey);
            ASSERT_TRUE(values.has_value());
            EXPECT_TRUE(values->empty());
        }
        // Reading the settings must not create the option key, which is touched only when a dead
        // run's leftovers are cleared.
        EXPECT_FALSE(userKeyExists("ENGOPTION"));

        tempFolder = w.TempFolder();
        // rfind with position 0 is a prefix test: the folder has to start with tmp/_tmp under the
        // test folder.
        EXPECT_EQ(tempFolder.rfind(dir.file("tmp") + "/_tmp", 0), 0u) << tempFolder;
        EXPECT_TRUE(std::filesystem::is_directory(tempFolder));
        // The converter environment carries the table path under both names and points temp and
        // tmp at the private folder.
        const Platform::EnvironmentBlock environment = w.Launcher().ConverterEnvironment();
        tablePath = environment.get("DMC_TBLPATH");
        EXPECT_EQ(environment.get("ZDL_DMC_TBLPATH"), tablePath);
        EXPECT_EQ(environment.get("temp"), tempFolder);
        EXPECT_EQ(environment.get("tmp"), tempFolder);
    });
    // The table path is the base2/ folder under the install folder, with its trailing slash.
    EXPECT_EQ(tablePath, installFolder + "base2/");
    // Only the main dialog was shown: no sheet, no about box and no message.
    EXPECT_EQ(backend.shownDialogs(), std::vector<int>{res::IDD_DROPVERTER_DIALOG});
    EXPECT_TRUE(backend.messageBoxes().empty());

    // Exit: the settings are written and the temporary folder is gone.
    EXPECT_EQ(userInt("OutWP", "mode"), 0);
    EXPECT_EQ(userInt("CheckExistSameFile", "CheckON"), 1);
    EXPECT_EQ(userInt("SaveFolder", "same"), 0);
    EXPECT_EQ(userString("PDFtoWP_OUTFolder", "outpath-0"), dir.file("Documents") + "/");
    // Exactly one history entry is written, the default folder.
    EXPECT_EQ(userValues("PDFtoWP_OUTFolder")->size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(tempFolder));
    EXPECT_FALSE(app.OwnsInstanceMutex());
    EXPECT_EQ(app.MainWindow(), nullptr);
    // The lock was released at exit, so a new holder obtains it.
    Platform::NamedMutex again(CDropverterApp::kSingleInstanceMutexName);
    EXPECT_TRUE(again.isOwned());
}

// Every case gets its own hive files, set through the environment before the program reads the
// store. In each case the program must show message 109 once, never open its window, and create no
// user keys and no temporary folder.
TEST_F(WindowsTest, WithoutAnInstallationTheProgramShowsMessage109AndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"no machine-wide key", [] {}},
        {"sentinel stored", [] { storeMachineString("AppID", "AppPath", "Invalid-String"); }},
        // Either would make the converters be looked up in the current folder.
        {"empty text stored", [] { storeMachineString("AppID", "AppPath", ""); }},
        {"relative path stored", [] { storeMachineString("AppID", "AppPath", "opt/txr"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference gives the case's index, for example hives-2 for the empty text,
        // so no value stored in one case is seen by the next.
        const std::string hives = dir.file(std::string("hives-") + std::to_string(&c - &cases[0]));
        std::filesystem::create_directory(hives);
        ::setenv("DROPVERTER_USER_HIVE", (hives + "/user.hive").c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", (hives + "/machine.hive").c_str(), 1);
        c.prepare();
        // A local backend replaces the fixture's for this scope, so its lists of dialogs and
        // message boxes start empty in each case.
        fw::headless::HeadlessBackend local;
        fw::BackendScope scope(local);
        bool scriptRan = false;
        // The scripted answer would run if any dialog appeared, so scriptRan staying false
        // confirms the window was never shown.
        local.answerNextDialog([&](fw::CDialog&) { scriptRan = true; });
        CDropverterApp program;
        EXPECT_EQ(program.Run(), 0);
        EXPECT_FALSE(scriptRan);
        EXPECT_TRUE(local.shownDialogs().empty()); // the window never appeared
        const auto boxes = local.messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  "登録情報が見つかりませんでした。再度インストールを行ってください。");
        EXPECT_EQ(boxes[0].caption, "Textorra3 D&D");
        EXPECT_EQ(boxes[0].type, fw::MB_OK | fw::MB_ICONEXCLAMATION);
        EXPECT_FALSE(userKeyExists("OutWP"));
        EXPECT_FALSE(userKeyExists("DlgPosition"));
        EXPECT_FALSE(userKeyExists("PDFtoWP_OUTFolder"));
        // Not even the temporary folder was created.
        EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));
    }
}

// The fixture takes the lock first, so InitInstance fails without owning the lock. ExitInstance
// still returns 0, and nothing is shown or written.
TEST_F(WindowsTest, SecondInstanceEndsSilently) {
    install();
    Platform::NamedMutex firstInstance(CDropverterApp::kSingleInstanceMutexName);
    ASSERT_TRUE(firstInstance.isOwned());
    bool scriptRan = false;
    backend.answerNextDialog([&](fw::CDialog&) { scriptRan = true; });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_FALSE(app.OwnsInstanceMutex());
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(scriptRan);
    EXPECT_TRUE(backend.shownDialogs().empty());
    EXPECT_TRUE(backend.messageBoxes().empty());
    EXPECT_FALSE(userKeyExists("OutWP"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));
}

// A stored path with or without a trailing slash gives exactly one slash at the end.
TEST_F(WindowsTest, InstallationFolderGainsOneTrailingSeparator) {
    for (const std::string stored : {"/opt/txr", "/opt/txr/"}) {
        SCOPED_TRACE(stored);
        storeMachineString("AppID", "AppPath", stored);
        std::string found;
        ASSERT_TRUE(app.LookupInstallFolder(found));
        EXPECT_EQ(found, "/opt/txr/");
    }
}

// Only absolute paths count, and "/" counts as well. On a failed lookup the output string keeps
// its earlier value.
TEST_F(WindowsTest, OnlyAnAbsoluteInstallationFolderCountsAsInstalled) {
    struct Case {
        const char* stored;
        bool installed;
    };
    for (const Case& c : std::vector<Case>{{"/", true},
                                           {"/opt/txr", true},
                                           {"", false},
                                           {"txr", false},
                                           {"./txr/", false},
                                           {"~/txr", false},
                                           {"Invalid-String", false}}) {
        SCOPED_TRACE(c.stored);
        storeMachineString("AppID", "AppPath", c.stored);
        std::string found = "untouched";
        EXPECT_EQ(app.LookupInstallFolder(found), c.installed);
        if (!c.installed) {
            EXPECT_EQ(found, "untouched");
        }
    }
}

// An empty optional stores no value. The expected fields give the state shown, and specifiedFolder
// gives the expected folder mode.
struct StoredStateCase {
    const char* name;
    std::optional<int> format;
    std::optional<int> ask;
    std::optional<int> same;
    int expectedFormat;
    int expectedAsk;
    bool specifiedFolder;
};

// gtest prints a case by its name only.
void PrintTo(const StoredStateCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredStateTest : public WindowsTest,
                        public ::testing::WithParamInterface<StoredStateCase> {};

TEST_P(StoredStateTest, ControlsFollowTheStoredSettings) {
    const StoredStateCase& c = GetParam();
    install();
    if (c.format) {
        storeUserInt("OutWP", "mode", *c.format);
    }
    if (c.ask) {
        storeUserInt("CheckExistSameFile", "CheckON", *c.ask);
    }
    if (c.same) {
        storeUserInt("SaveFolder", "same", *c.same);
    }
    runMainWindow([&](CDropverterDlg& w) {
        EXPECT_EQ(w.GetCurSel(res::IDC_FORMAT_LIST), c.expectedFormat);
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_ASK_SAME_NAME), c.expectedAsk);
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_SAME_FOLDER), c.specifiedFolder ? 0 : 1);
        EXPECT_EQ(w.IsDlgButtonChecked(res::IDC_SPECIFIED_FOLDER), c.specifiedFolder ? 1 : 0);
        EXPECT_EQ(w.IsDlgItemEnabled(res::IDC_BROWSE), c.specifiedFolder);
        EXPECT_EQ(w.IsDlgItemEnabled(res::IDC_FOLDER_LIST), c.specifiedFolder);
    });
    // Written back as shown.
    EXPECT_EQ(userInt("OutWP", "mode"), c.expectedFormat);
    EXPECT_EQ(userInt("CheckExistSameFile", "CheckON"), c.expectedAsk);
    EXPECT_EQ(userInt("SaveFolder", "same"), c.specifiedFolder ? 1 : 0);
}

// Format -1, -5, 4 (one past the four rows) and the largest int all fall back to 0, and ask -1
// shows as checked. For same, the stored 1 and 7 both select the specified folder, while -1 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredStateTest,
    ::testing::Values(StoredStateCase{"nothing", {}, {}, {}, 0, 1, false},
                      StoredStateCase{"all minus one", -1, -1, -1, 0, 1, false},
                      StoredStateCase{"text format", 3, 0, 0, 3, 0, false},
                      StoredStateCase{"Excel, specified", 2, 1, 1, 2, 1, true},
                      StoredStateCase{"index 4 has no row", 4, {}, 7, 0, 1, true},
                      StoredStateCase{"negative index", -5, {}, {}, 0, 1, false},
                      StoredStateCase{"huge index", 0x7FFFFFFF, {}, {}, 0, 1, false}),
    [](const ::testing::TestParamInfo<StoredStateCase>& param) {
        // gtest test names allow only letters, digits and underscores, so for example "all minus
        // one" becomes all_minus_one.
        std::string name = param.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// The stored rectangle is used only when both its width and its height are non-zero. Otherwise the
// window gets a default rectangle with a positive width. The show state is normal in every case.
TEST_F(WindowsTest, StoredWindowRectangleIsRestoredOnlyWhenItHasASize) {
    install();
    struct Case {
        const char* name;
        fw::Rect stored; // left, top, right, bottom
        bool applied;
    };
    const std::vector<Case> cases = {
        {"a real rectangle", {40, 30, 600, 500}, true},
        {"top equals bottom", {40, 30, 600, 30}, false},
        {"left equals right", {40, 30, 40, 500}, false},
        {"all zero", {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeUserInt("DlgPosition", "left", c.stored.left);
        storeUserInt("DlgPosition", "top", c.stored.top);
        storeUserInt("DlgPosition", "right", c.stored.right);
        storeUserInt("DlgPosition", "bottom", c.stored.bottom);
        fw::WindowPlacement seen;
        // Each case runs a new program from start to end. The scripted answer records the
        // placement of the dialog and then closes it.
        CDropverterApp program;
        backend.answerNextDialog([&](fw::CDialog& d) {
            seen = d.GetWindowPlacement();
            d.UserClose();
        });
        program.Run();
        EXPECT_EQ(seen.show, fw::ShowState::Normal);
        if (c.applied) {
            EXPECT_EQ(seen.normal, c.stored);
        } else {
            EXPECT_NE(seen.normal, c.stored);
            EXPECT_GT(seen.normal.width(), 0);
        }
    }
}

// Stored on a larger display (left 5000), shown on a 1280-pixel screen: the window comes whole
// onto the screen instead of showing one corner.
TEST_F(WindowsTest, AStoredRectangleOffEveryScreenIsMovedOntoTheNearestOne) {
    // The stored width is 5600 - 5000 = 600 pixels. To fit the 1280-pixel screen, the window moves
    // to left 1280 - 600 = 680. Top 100 and bottom 600 already fit within 1024, so they stay.
    install();
    backend.setScreenAreas({fw::Rect{0, 0, 1280, 1024}});
    storeUserInt("DlgPosition", "left", 5000);
    storeUserInt("DlgPosition", "top", 100);
    storeUserInt("DlgPosition", "right", 5600);
    storeUserInt("DlgPosition", "bottom", 600);
    fw::Rect seen;
    runMainWindow([&](CDropverterDlg& w) { seen = w.GetWindowPlacement().normal; });
    EXPECT_EQ(seen, (fw::Rect{680, 100, 1280, 600}));
    // A rectangle on the screen keeps its place.
    storeUserInt("DlgPosition", "left", 40);
    storeUserInt("DlgPosition", "right", 640);
    runMainWindow([&](CDropverterDlg& w) { seen = w.GetWindowPlacement().normal; });
    EXPECT_EQ(seen, (fw::Rect{40, 100, 640, 600}));
}

// Whether the window is minimised, maximised or restored, exit stores the normal rectangle and not
// the current one.
TEST_F(WindowsTest, ExitStoresTheNormalRectangleWhenMinimisedOrMaximised) {
    install();
    for (int command : {fw::SC_MINIMIZE, fw::SC_MAXIMIZE, fw::SC_RESTORE}) {
        SCOPED_TRACE(command);
        const fw::Rect normal{120, 80, 720, 560};
        runMainWindow([&](CDropverterDlg& w) {
            w.SetWindowPlacement({fw::ShowState::Normal, normal});
            ASSERT_TRUE(w.UserSysCommand(command));
            EXPECT_EQ(w.GetWindowPlacement().normal, normal);
        });
        EXPECT_EQ(userInt("DlgPosition", "left"), normal.left);
        EXPECT_EQ(userInt("DlgPosition", "top"), normal.top);
        EXPECT_EQ(userInt("DlgPosition", "right"), normal.right);
        EXPECT_EQ(userInt("DlgPosition", "bottom"), normal.bottom);
    }
}

TEST_F(WindowsTest, WithoutATemporaryFolderTheProgramStillRuns) {
    install();
    ::setenv("TMPDIR", dir.file("missing/deeper").c_str(), 1);
    bool ran = false;
    runMainWindow([&](CDropverterDlg& w) {
        ran = true;
        EXPECT_TRUE(w.TempFolder().empty());
        EXPECT_TRUE(w.IsInitialised());
        const Platform::EnvironmentBlock environment = w.Launcher().ConverterEnvironment();
        // Without its own folder, the converter environment keeps whatever temp value the process
        // itself has, or none.
        EXPECT_EQ(environment.get("temp"), std::getenv("temp")
                                               ? std::optional<std::string>(std::getenv("temp"))
                                               : std::nullopt);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(userInt("OutWP", "mode"), 0); // the exit step still saved the settings
}

// Exit removes files and subfolders, but names that start with a dot stay, and so does the folder
// that holds them.
TEST_F(WindowsTest, DotNamesInTheTemporaryFolderSurviveTheExit) {
    install();
    std::string tempFolder;
    runMainWindow([&](CDropverterDlg& w) {
        tempFolder = w.TempFolder();
        TestSupport::writeFile(tempFolder + "/.keep", "x");
        TestSupport::writeFile(tempFolder + "/scratch.tmp", "y");
        std::filesystem::create_directory(tempFolder + "/sub");
        TestSupport::writeFile(tempFolder + "/sub/part.bin", "z");
    });
    EXPECT_TRUE(std::filesystem::exists(tempFolder + "/.keep"));
    EXPECT_FALSE(std::filesystem::exists(tempFolder + "/scratch.tmp"));
    EXPECT_FALSE(std::filesystem::exists(tempFolder + "/sub"));
}

// A run that died (killed, power cut) left a password in the store and its temporary folder;
// the next start, holding the single-instance lock, takes both away, and nothing else.
TEST_F(WindowsTest, StartUpRemovesWhatADeadRunLeftAndNothingElse) {
    install();
    // The record is filled with one marker byte. Bytes 32 to 64 are cleared and the password is
    // copied to their start, so the test can tell which bytes were kept and which were cleared.
    std::vector<std::uint8_t> record(328, 0x5A);
    const std::string password = "left-behind-pw";
    std::fill_n(record.begin() + 32, 33, std::uint8_t{0});
    std::copy(password.begin(), password.end(), record.begin() + 32);
    storeUser("ENGOPTION\\PD0000R", "ReadOption", Platform::RegBinary, record);

    // The dead run's folder, remembered beside the lock as a running window remembers it.
    const std::string leftover = Platform::createPrivateTempFolder(dir.file("tmp"));
    ASSERT_FALSE(leftover.empty());
    TestSupport::writeFile(leftover + "/page.tmp", "x");
    const Platform::TempFolderRecord deadRun(dir.file("DropverterApp_PDF3.tmpfolder"));
    ASSERT_TRUE(deadRun.remember(leftover));
    // Folders nobody remembered are not this program's business.
    const std::string stranger = Platform::createPrivateTempFolder(dir.file("tmp"));
    TestSupport::writeFile(stranger + "/keep.me", "x");

    std::string ownFolder;
    std::string recordDuringRun;
    runMainWindow([&](CDropverterDlg& w) {
        ownFolder = w.TempFolder();
        // The record is read during the run and must by then name the new window's own folder.
        recordDuringRun = TestSupport::readFile(deadRun.path());
        // The password is gone from the store and from its log.
        const auto stored = userValue("ENGOPTION\\PD0000R", "ReadOption");
        ASSERT_TRUE(stored.has_value());
        // Bytes 32 to 64 are zero, while the first 32 still hold the marker byte.
        EXPECT_EQ(std::vector<std::uint8_t>(stored->begin() + 32, stored->begin() + 65),
                  std::vector<std::uint8_t>(33, 0));
        EXPECT_EQ(std::vector<std::uint8_t>(stored->begin(), stored->begin() + 32),
                  std::vector<std::uint8_t>(32, 0x5A));
        // The store file and its write-ahead log are searched together, so the password must not
        // survive in either one.
        EXPECT_EQ((TestSupport::readFile(dir.file("user.hive")) +
                   TestSupport::readFile(dir.file("user.hive-wal")))
                      .find(password),
                  std::string::npos);
    });
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(stranger + "/keep.me"));
    EXPECT_NE(recordDuringRun.find(ownFolder), std::string::npos) << recordDuringRun;
    EXPECT_FALSE(std::filesystem::exists(ownFolder));
    EXPECT_FALSE(std::filesystem::exists(deadRun.path())) << "a clean exit forgets its folder";
}

// A record that names something else than the folder it remembered is never acted on: a
// folder made again under the same name, a folder of another name, a symbolic link.
TEST_F(WindowsTest, ARecordNamingAnotherFolderRemovesNothing) {
    install();
    const Platform::TempFolderRecord record(dir.file("DropverterApp_PDF3.tmpfolder"));
    struct Case {
        const char* name;
        std::function<std::string()> plant; // returns the folder that must survive
    };
    const std::vector<Case> cases = {
        {"the same name made again",
         [&] {
             // The folder is deleted and then made again under the same path, so what now sits
             // there is a different folder from the one remembered.
             const std::string folder = Platform::createPrivateTempFolder(dir.file("tmp"));
             EXPECT_TRUE(record.remember(folder));
             std::filesystem::remove_all(folder);
             std::filesystem::create_directory(folder);
             TestSupport::writeFile(folder + "/precious", "x");
             return folder;
         }},
        {"a folder not named like ours",
         [&] {
             // The remembered folder lies outside the temporary area and is not named like the
             // program's folders.
             const std::string folder = dir.file("Documents/work");
             std::filesystem::create_directories(folder);
             TestSupport::writeFile(folder + "/precious", "x");
             EXPECT_TRUE(record.remember(folder));
             return folder;
         }},
        {"a symbolic link in place of the folder",
         [&] {
             const std::string target = dir.file("Documents/target");
             std::filesystem::create_directories(target);
             TestSupport::writeFile(target + "/precious", "x");
             const std::string folder = Platform::createPrivateTempFolder(dir.file("tmp"));
             EXPECT_TRUE(record.remember(folder));
             std::filesystem::remove_all(folder);
             // The remembered path becomes a link to the target folder, and the target's content
             // must survive.
             std::filesystem::create_directory_symlink(target, folder);
             return target;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string survivor = c.plant();
        // The window body is empty: only the start-up and exit steps run here.
        runMainWindow([](CDropverterDlg&) {});
        EXPECT_TRUE(std::filesystem::exists(survivor + "/precious"));
    }
}

} // namespace
} // namespace windows_test
