/*
 * Runs the main window on the headless backend with hive files, a launch log and input files all
 * kept in one temporary directory. The constructor points environment variables at those files and
 * routes every dialog the backend shows to a queue of scripted answers, recording each prompt as a
 * PromptSeen. The Prompt factories build those answers. A test queues answers, creates inputs and
 * picks the converter folder, then calls RunWindow: the window runs modally while a script sets
 * its controls, makes each drop, waits for the run and snapshots the controls. The destructor
 * fails the test if any queued answer was left unused.
 */
#include "ConversionFixture.h"

#include "resources/Resources.h"
#include "settings/SettingsKeys.h"

#include <platform/registry.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ConversionTest {

using namespace std::chrono_literals;

Prompt Overwrite() {
    // EXPECT rather than ASSERT, so a refused click marks the test failed but the prompt script
    // still returns normally.
    return [](fw::CDialog& d) { EXPECT_TRUE(d.UserClick(res::IDC_OVERWRITE)); };
}

Prompt OverwriteAll() {
    return [](fw::CDialog& d) { EXPECT_TRUE(d.UserClick(res::IDC_OVERWRITE_ALL)); };
}

Prompt Rename(const std::string& newName) {
    // newName is captured by value, so the answer stays valid after the caller's string is gone;
    // it fills the name field and then confirms with OK.
    return [newName](fw::CDialog& d) {
        EXPECT_TRUE(d.UserEdit(res::IDC_NEW_NAME, newName));
        EXPECT_TRUE(d.UserClick(fw::IDOK));
    };
}

Prompt CancelPrompt() {
    return [](fw::CDialog& d) { EXPECT_TRUE(d.UserClick(fw::IDCANCEL)); };
}

Prompt TypePassword(const std::string& password) {
    // Fills the password field first and only then clicks OK, so the dialog reads the typed text
    // when it closes.
    return [password](fw::CDialog& d) {
        EXPECT_TRUE(d.UserEdit(res::IDC_PASSWORD, password));
        EXPECT_TRUE(d.UserClick(fw::IDOK));
    };
}

std::string Separator() {
    // Loaded from the resources, so expected progress lines follow the resource text instead of a
    // copy kept in the tests.
    return std::string(res::LoadString(res::IDS_SEPARATOR));
}

namespace {

// Writes a string value into the product's key under the LocalMachine root. The subkey is joined
// to the product key path with a backslash, and the size is text.size() + 1 so the terminating NUL
// is stored as well. Each ASSERT_EQ returns from this void function on failure, which skips the
// remaining steps.
void WriteMachineString(const std::string& subkey, const std::string& name,
                        const std::string& text) {
    Platform::RegKey root;
    ASSERT_EQ(Platform::regOpenKey(Platform::HiveRoot::LocalMachine, "",
                                   Platform::RegAccess::ReadWrite, root),
              Platform::RegResult::Success);
    Platform::RegKey key;
    ASSERT_EQ(Platform::regCreateKey(
                  root, std::string(SettingsKeys::kProductKeyPath) + "\\" + subkey, key),
              Platform::RegResult::Success);
    ASSERT_EQ(Platform::regSetValue(key, name, Platform::RegSz,
                                    reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                    static_cast<std::uint32_t>(text.size() + 1)),
              Platform::RegResult::Success);
}

} // namespace

ConversionFixture::ConversionFixture() {
    ::setenv("DROPVERTER_USER_HIVE", m_dir.file("user.hive").c_str(), 1);
    ::setenv("DROPVERTER_MACHINE_HIVE", m_dir.file("machine.hive").c_str(), 1);
    // The log path is also exported below; RecordedLaunches reads this same file, one line per
    // launch.
    m_log = m_dir.file("launches.log");
    ::setenv("RECORDING_CONVERTER_LOG", m_log.c_str(), 1);
    // Documents go to the temporary directory, so nothing outside it is touched.
    m_backend.setDocumentsFolder(m_dir.path());
    // Every prompt is recorded before it is answered, so tests can also check prompts that had no
    // queued answer. The main window's status is read only while m_window exists. A password
    // prompt contributes its file name and prompt line; any other prompt contributes its new-name
    // field.
    m_backend.setDialogHandler([this](fw::CDialog& prompt) {
        PromptSeen seen;
        seen.dialogId = prompt.TemplateId();
        if (m_window)
            seen.statusAtPrompt = m_window->GetDlgItemText(res::IDC_STATUS);
        if (seen.dialogId == res::IDD_PASSWORD) {
            seen.text = prompt.GetDlgItemText(res::IDC_FILE_NAME);
            seen.promptLine = prompt.GetDlgItemText(res::IDC_PASSWORD_PROMPT);
        } else {
            seen.text = prompt.GetDlgItemText(res::IDC_NEW_NAME);
        }
        m_promptsSeen.push_back(seen);
        // With no answer queued, the test fails and the prompt is cancelled, so the run can go on
        // instead of waiting on an open dialog.
        if (m_prompts.empty()) {
            ADD_FAILURE() << "unexpected prompt " << seen.dialogId << " for " << seen.text;
            prompt.UserClick(fw::IDCANCEL);
            return;
        }
        // The answer is taken off the queue before it runs, so a prompt opened from inside an
        // answer takes the next entry.
        Prompt next = std::move(m_prompts.front());
        m_prompts.pop_front();
        next(prompt);
    });
    // The scope is created last, after the documents folder and the dialog handler are already set
    // on the backend.
    m_scope = std::make_unique<fw::BackendScope>(m_backend);
}

ConversionFixture::~ConversionFixture() {
    // The window is released while the backend scope is still active; only then is the scope
    // ended.
    m_window.reset();
    m_scope.reset();
    EXPECT_TRUE(m_prompts.empty()) << m_prompts.size() << " prompt answers left unused";
}

// Writes the bytes into the temporary directory and returns the full path, which the tests then
// drop.
std::string ConversionFixture::MakeFile(const std::string& name, const std::string& bytes) const {
    const std::string path = m_dir.file(name);
    TestSupport::writeFile(path, bytes);
    return path;
}

std::string ConversionFixture::MakePdf(const std::string& name, const std::string& text) const {
    return MakeFile(name, TestFixtures::makeTextPdf({{text}}));
}

std::string
ConversionFixture::MakeEncryptedPdf(const std::string& name, const std::string& text,
                                    const std::string& user, const std::string& owner,
                                    const std::vector<std::string>& restrictions) const {
    // The unencrypted copy is named "plain-" + name, encrypted into the requested path and then
    // deleted, so only the encrypted file remains.
    const std::string plain = MakePdf("plain-" + name, text);
    const std::string path = m_dir.file(name);
    TestFixtures::qpdfEncrypt(plain, path, user, owner, restrictions);
    ::unlink(plain.c_str());
    return path;
}

void ConversionFixture::UseRealConverters() {
    // Points the application-path setting at the build tree's converter folder.
    WriteMachineString(SettingsKeys::kAppId, SettingsKeys::kAppPath, DROPVERTER_CONVERTER_FOLDER);
}

void ConversionFixture::UseRecordingConverter() {
    // All four converter names are symbolic links to one recording program, so any format's launch
    // is logged. mkdir fails if the folder already exists, so this can be called only once per
    // fixture.
    const std::string folder = m_dir.file("install");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    for (const char* name : {"Outdoc.exe", "Outjtd.exe", "Outxls.exe", "Outtxt.exe"})
        ASSERT_EQ(::symlink(RECORDING_CONVERTER_PATH, (folder + "/" + name).c_str()), 0);
    WriteMachineString(SettingsKeys::kAppId, SettingsKeys::kAppPath, folder);
}

// If the log does not exist yet, the stream fails at once and the result is empty. Fields are
// split on tabs: an empty field in the middle comes back as "", but a trailing empty field is
// dropped.
std::vector<std::vector<std::string>> ConversionFixture::RecordedLaunches() const {
    std::vector<std::vector<std::string>> launches;
    std::ifstream in(m_log);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '\t'))
            fields.push_back(field);
        launches.push_back(fields);
    }
    return launches;
}

std::vector<DropResult> ConversionFixture::RunWindow(const RunOptions& options,
                                                     std::vector<Drop> drops) {
    std::vector<DropResult> results;
    // Stored in m_window so the prompt handler can read the main window's status line while a
    // prompt is open.
    m_window = std::make_unique<CDropverterDlg>(m_app);
    CDropverterDlg& window = *m_window;
    // The script runs when DoModal shows the window and captures locals by reference; this is
    // valid because DoModal returns only after the script has clicked the exit button.
    m_backend.answerNextDialog([&](fw::CDialog& d) {
        EXPECT_TRUE(d.UserSelect(res::IDC_FORMAT_LIST, options.format));
        EXPECT_TRUE(d.UserSetCheck(res::IDC_ASK_SAME_NAME, options.askSameName));
        if (options.outputFolder) {
            EXPECT_TRUE(d.UserClick(res::IDC_SPECIFIED_FOLDER));
            // The folder is added to the window's history right after choosing specified-folder
            // mode, so the run writes there.
            window.AddFolderToHistory(*options.outputFolder);
        } else {
            EXPECT_TRUE(d.UserClick(res::IDC_SAME_FOLDER));
        }
        for (Drop& drop : drops) {
            DropResult result;
            result.accepted = d.UserDropFiles(drop.paths);
            // Read right after the drop, so it stays false when the drop started nothing, for
            // example when no PDF was dropped.
            result.runStarted = window.IsRunActive();
            if (drop.duringRun) {
                // duringRun is polled for up to 60 seconds, and polling also stops once the run
                // has ended, so a callback that never returns true cannot block the drop.
                EXPECT_TRUE(fw::ProcessEventsUntil(
                    [&] { return !window.IsRunActive() || drop.duringRun(d); }, 60s));
            }
            // Every snapshot below is taken only after the run has ended, within 120 seconds.
            EXPECT_TRUE(fw::ProcessEventsUntil([&] { return !window.IsRunActive(); }, 120s));
            result.lines = d.GetItems(res::IDC_PROGRESS_LIST);
            result.status = d.GetDlgItemText(res::IDC_STATUS);
            result.acceptsFilesAfter = d.AcceptsFiles();
            result.exitLabelAfter = d.GetDlgItemText(res::IDC_EXIT);
            result.formatListEnabledAfter = d.IsDlgItemEnabled(res::IDC_FORMAT_LIST);
            result.selectedLineAfter = d.GetCurSel(res::IDC_PROGRESS_LIST);
            result.folderListAfter = d.GetItems(res::IDC_FOLDER_LIST);
            result.folderSelectionAfter = d.GetCurSel(res::IDC_FOLDER_LIST);
            results.push_back(result);
        }
        EXPECT_TRUE(d.UserClick(res::IDC_EXIT));
    });
    EXPECT_EQ(window.DoModal(), fw::IDOK);
    return results;
}

DropResult ConversionFixture::RunOnce(const RunOptions& options, std::vector<std::string> paths) {
    std::vector<DropResult> results = RunWindow(options, {Drop{std::move(paths), {}}});
    // If the script never ran, there is no result, and a default DropResult (everything false,
    // selections -1) is returned instead.
    return results.empty() ? DropResult{} : results.front();
}

std::string ConversionFixture::StoredPasswordField() const {
    std::vector<std::uint8_t> record;
    if (!m_app.ReadSettingBinary(SettingsKeys::kReadOptionKey, SettingsKeys::kReadOptionValue,
                                 record) ||
        record.size() < 65)
        return "<none>";
    return std::string(record.begin() + 32, record.begin() + 65);
}

} // namespace ConversionTest
