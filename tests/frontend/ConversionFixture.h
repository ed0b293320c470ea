#pragma once

// Runs the real main window on the headless backend against real hive files: files are
// dropped on it, the conversion run goes through the real toolkit and real converter
// processes, and the prompts are answered from a script.

#include "app/DropverterApp.h"
#include "framework/headless/HeadlessBackend.h"
#include "mainwindow/DropverterDlg.h"

#include "TempDir.h"
#include "pdf_builder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ConversionTest {

using Prompt = std::function<void(fw::CDialog&)>;

// Answers of the two prompts.
Prompt Overwrite();
Prompt OverwriteAll();
Prompt Rename(const std::string& newName);
Prompt CancelPrompt();
Prompt TypePassword(const std::string& password);

struct RunOptions {
    int format = 3; // Text
    bool askSameName = false;
    std::optional<std::string> outputFolder; // specified-folder mode when set

    RunOptions& Format(int index) {
        format = index;
        return *this;
    }
    RunOptions& Ask() {
        askSameName = true;
        return *this;
    }
    RunOptions& Folder(std::string folder) {
        outputFolder = std::move(folder);
        return *this;
    }
};
inline RunOptions Options() {
    return RunOptions();
}

// One drop on the window and what it left.
struct Drop {
    std::vector<std::string> paths;
    // Called on the user-interface thread while the run is active, until it returns true.
    std::function<bool(fw::CDialog&)> duringRun;
};

struct DropResult {
    bool accepted = false; // the window took the drop
    bool runStarted = false;
    std::vector<std::string> lines;
    std::string status;
    bool acceptsFilesAfter = false;
    std::string exitLabelAfter;
    bool formatListEnabledAfter = false;
    int selectedLineAfter = -1; // the progress list's selection
    std::vector<std::string> folderListAfter;
    int folderSelectionAfter = -1;
};

struct PromptSeen {
    int dialogId = 0;
    std::string statusAtPrompt; // the main window's status line while the prompt was shown
    std::string text;           // the file name field or the planned name, as shown
    std::string promptLine;     // the password prompt's text
};

class ConversionFixture : public ::testing::Test {
protected:
    ConversionFixture();
    ~ConversionFixture() override;

    std::string file(const std::string& name) const { return m_dir.file(name); }
    std::string MakePdf(const std::string& name, const std::string& text) const;
    std::string MakeEncryptedPdf(const std::string& name, const std::string& text,
                                 const std::string& user, const std::string& owner,
                                 const std::vector<std::string>& restrictions) const;
    std::string MakeFile(const std::string& name, const std::string& bytes) const;

    // Where the window finds its converters: the real ones of the build tree, or the recording
    // stand-in under the four names.
    void UseRealConverters();
    void UseRecordingConverter();
    std::vector<std::vector<std::string>> RecordedLaunches() const;

    void QueuePrompt(Prompt prompt) { m_prompts.push_back(std::move(prompt)); }

    // Opens the main window, sets its controls, makes the drops one after another (each waits
    // for the end of its run) and closes the window with its exit button.
    std::vector<DropResult> RunWindow(const RunOptions& options, std::vector<Drop> drops);
    DropResult RunOnce(const RunOptions& options, std::vector<std::string> paths);

    std::string StoredPasswordField() const;

    TestSupport::TempDir m_dir;
    fw::headless::HeadlessBackend m_backend;
    std::unique_ptr<fw::BackendScope> m_scope;
    CDropverterApp m_app;
    std::unique_ptr<CDropverterDlg> m_window;
    std::deque<Prompt> m_prompts;
    std::vector<PromptSeen> m_promptsSeen;
    std::string m_log;
};

inline const std::string kDone = "変換完了";
inline const std::string kStopped = "変換中止";
inline const std::string kCancelled = "変換キャンセル";
inline const std::string kFinishedStatus =
    "変換完了しました。続けて変換するPDFファイルをドラッグ＆ドロップしてください。";
std::string Separator();

} // namespace ConversionTest
