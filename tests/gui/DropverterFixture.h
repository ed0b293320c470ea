#pragma once

// The real Dropverter windows over the Qt backend, with a private installation: own hive
// files, an installation folder holding the build's converters (or a slow stand-in), the
// manual, and PDF files made at test time by the Inkwright26 demonstration program.

#include "GuiTestSupport.h"
#include "app/DropverterApp.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

class CDropverterDlg;

namespace guitest {

class DropverterTest : public QtBackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces a converter of the installation folder by a script that writes its process id
    // to <temp>/<name>.pid and sleeps for seconds before it exits with 0.
    void InstallSlowConverter(const std::string& name, int seconds);
    std::filesystem::path MakePdf(const std::string& name) const;
    // A copy of the sample PDF that needs the open password.
    std::filesystem::path MakeLockedPdf(const std::string& name, const std::string& password) const;
    std::vector<std::uint8_t> StoredRecord(const std::string& subkey,
                                           const std::string& value) const;
    // Handles events until the window's run has ended.
    bool WaitForRunEnd(const CDropverterDlg& window, std::chrono::milliseconds timeout = 60s);

    TempDir temp;
    std::filesystem::path installFolder;
    std::filesystem::path inputs;
    CDropverterApp app;
};

// Starts the desktop program as a child process with its output (stdout and stderr) in output;
// -1 when it cannot be started.
pid_t StartDropverterProgram(const std::filesystem::path& output);
// Sends a drag of local files over the window and drops them; true when taken.
bool DropFiles(QWidget* window, const std::vector<std::filesystem::path>& files);
// Whether the widget drew its text in real glyphs: it has ink, and it looks different when
// every character of its text is replaced by a character the font lacks.
::testing::AssertionResult DrewRealGlyphs(QWidget* widget);
QString Str(int stringId);

} // namespace guitest
