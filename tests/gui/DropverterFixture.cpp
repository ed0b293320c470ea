/*
 * Builds a private installation for GUI tests and gives helpers that drive the program's windows.
 * SetUp makes the installation folder under the test's temp directory, links the built converters
 * into it and copies the manual pages. It also points both hive files and the XDG runtime and
 * documents folders at the temp directory, records the folder as AppPath in the machine hive, and
 * renders sample.pdf with the demonstration program. MakePdf and MakeLockedPdf derive their inputs
 * from that sample, so they need SetUp to have run first. The free functions start the program as
 * a child process, simulate dropping files on a window, and check whether a widget's text drew
 * real glyphs.
 */
#include "DropverterFixture.h"

#include "mainwindow/DropverterDlg.h"
#include "resources/Resources.h"

#include <platform/registry.h>

#include "RunCommand.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/stat.h>

extern char** environ;

namespace guitest {
namespace fs = std::filesystem;

namespace {

// A nonzero exit throws with the command and its output, so a failing setup step shows why it
// failed.
void RunOrThrow(const std::string& command) {
    const TestSupport::CommandResult result = TestSupport::runCommand(command);
    if (result.exitCode != 0)
        throw std::runtime_error("command failed: " + command + "\n" + result.output);
}

// The folder is written with a trailing slash, and the size counts the terminator; it throws only
// when the key cannot be opened or created.
void RegisterInstallFolder(const fs::path& folder) {
    using namespace Platform;
    RegKey root;
    RegKey key;
    if (regOpenKey(HiveRoot::LocalMachine, "", RegAccess::ReadWrite, root) != RegResult::Success ||
        regCreateKey(root, "Software\\Tessaline\\TextorraDD\\3.0\\AppID", key) !=
            RegResult::Success) {
        throw std::runtime_error("cannot create the machine-wide product key");
    }
    const std::string text = folder.string() + "/";
    regSetValue(key, "AppPath", RegSz, reinterpret_cast<const std::uint8_t*>(text.c_str()),
                static_cast<std::uint32_t>(text.size() + 1));
}

} // namespace

void DropverterTest::SetUp() {
    // The folder name holds non-ASCII characters and a space, so path handling is exercised on
    // every run.
    installFolder = temp / "インストール 先";
    inputs = temp / "inputs";
    fs::create_directories(installFolder / "base2");
    fs::create_directories(installFolder / "manual");
    fs::create_directories(inputs);
    fs::create_directories(temp / "Documents");
    fs::create_directories(temp / "runtime");
    ::chmod((temp / "runtime").c_str(), 0700);
    const fs::path built = DROPVERTER_CONVERTER_FOLDER;
    for (const char* name : {"Outdoc.exe", "Outjtd.exe", "Outxls.exe", "Outtxt.exe"}) {
        // These are symlinks, which is why InstallSlowConverter removes the entry before it writes
        // a script; otherwise the stream would write through the link into the built program.
        fs::create_symlink(built / name, installFolder / name);
    }
    for (const char* page : {"control.html", "etc.html", "setting.html"}) {
        fs::copy_file(built / "manual" / page, installFolder / "manual" / page);
    }
    setenv("DROPVERTER_USER_HIVE", (temp / "user.hive").c_str(), 1);
    setenv("DROPVERTER_MACHINE_HIVE", (temp / "machine.hive").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (temp / "runtime").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (temp / "Documents").c_str(), 1);
    RegisterInstallFolder(installFolder);
    // sample.pdf is made once per test and is the source for MakePdf and MakeLockedPdf.
    RunOrThrow(std::string(INKWRIGHT26_DEMO) + " " + TestSupport::quoted(temp / "sample.pdf") +
               " >/dev/null");
}

// Only the hive variables are unset here; the XDG variables stay until the next SetUp overwrites
// them.
void DropverterTest::TearDown() {
    unsetenv("DROPVERTER_USER_HIVE");
    unsetenv("DROPVERTER_MACHINE_HIVE");
}

void DropverterTest::InstallSlowConverter(const std::string& name, int seconds) {
    const fs::path script = installFolder / name;
    fs::remove(script);
    // The process id file appears whole (renamed into place), then the shell becomes sleep.
    const fs::path pid = temp / (name + ".pid");
    // The id goes to a .part file first and is then renamed, so a reader never sees a partly
    // written id. exec keeps the shell's process id, so the recorded id belongs to the sleeping
    // process.
    std::ofstream(script) << "#!/bin/sh\necho $$ > " << TestSupport::quoted(pid.string() + ".part")
                          << " && mv " << TestSupport::quoted(pid.string() + ".part") << " "
                          << TestSupport::quoted(pid) << "\nexec sleep " << seconds << "\n";
    // owner_all includes the execute bit, so the script can be run as a converter.
    fs::permissions(script, fs::perms::owner_all);
}

fs::path DropverterTest::MakePdf(const std::string& name) const {
    const fs::path path = inputs / name;
    fs::copy_file(temp / "sample.pdf", path, fs::copy_options::overwrite_existing);
    return path;
}

fs::path DropverterTest::MakeLockedPdf(const std::string& name, const std::string& password) const {
    const fs::path path = inputs / name;
    // The qpdf call sets the user password as given, the owner password "owner-" followed by it,
    // and a 256-bit key; the "--" ends the encryption options before the file names.
    RunOrThrow("qpdf --encrypt " + password + " owner-" + password + " 256 -- " +
               TestSupport::quoted(temp / "sample.pdf") + " " + TestSupport::quoted(path));
    return path;
}

std::vector<std::uint8_t> DropverterTest::StoredRecord(const std::string& subkey,
                                                       const std::string& value) const {
    std::vector<std::uint8_t> block;
    // The result is ignored, so a missing value comes back as an empty vector.
    app.ReadSettingBinary(subkey, value, block);
    return block;
}

bool DropverterTest::WaitForRunEnd(const CDropverterDlg& window,
                                   std::chrono::milliseconds timeout) {
    return WaitUntil([&] { return !window.IsRunActive(); }, timeout);
}

pid_t StartDropverterProgram(const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: fd 1 is opened on the file first, then duplicated onto fd 2, so stdout
    // and stderr both go to the same truncated file.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string program = DROPVERTER_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    // environ passes on the test's variables, including the hive paths set in SetUp.
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

bool DropFiles(QWidget* window, const std::vector<fs::path>& files) {
    QList<QUrl> urls;
    for (const fs::path& file : files) {
        urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
    }
    QMimeData data;
    data.setUrls(urls);
    const QPoint pos = window->rect().center();
    // The drop is only sent after the drag-enter was accepted, as in a real drag.
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

namespace {

// Only labels, buttons and group boxes are read; any other widget gives empty text, which
// DrewRealGlyphs reports as showing no text.
QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        return group->title();
    }
    return {};
}

void SetTextOf(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    }
}

// Pixels that stand out from the background (the image's most common colour), so that grey
// text of a disabled control counts as well.
int InkPixels(const QImage& image) {
    // Pixels are counted by colour, and the most frequent colour is taken as the background. A
    // pixel counts as ink when its grey level differs from the background by more than 48 of 255:
    // background grey 240 with grey text at 160 differs by 80 and is counted.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            ++counts[rgb.pixel(x, y)];
        }
    }
    // An image with no pixels has no background and no ink.
    if (counts.empty()) {
        return 0;
    }
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    int ink = 0;
    for (const auto& [colour, count] : counts) {
        if (std::abs(qGray(colour) - qGray(background)) > 48) {
            ink += count;
        }
    }
    return ink;
}

} // namespace

::testing::AssertionResult DrewRealGlyphs(QWidget* widget) {
    // The widget is grabbed once with its text and once with each non-ASCII character swapped for
    // U+10FFFD. Identical images mean the real characters were already drawn as missing-glyph
    // boxes. ASCII characters are kept, so only the non-ASCII ones are compared.
    const QString text = TextOf(widget);
    if (text.isEmpty()) {
        return ::testing::AssertionFailure() << "the widget shows no text";
    }
    const QImage drawn = widget->grab().toImage();
    if (InkPixels(drawn) == 0) {
        return ::testing::AssertionFailure() << "nothing was drawn for " << text.toStdString();
    }
    // U+10FFFD is in no font: it draws the missing-glyph box.
    QString boxes;
    for (const QChar ch : text) {
        boxes += ch.unicode() < 0x80 ? QString(ch) : QString::fromUcs4(U"\U0010FFFD", 1);
    }
    SetTextOf(widget, boxes);
    const QImage asBoxes = widget->grab().toImage();
    // The text is restored before the comparison, so the widget is left as it was found whatever
    // the result.
    SetTextOf(widget, text);
    if (drawn == asBoxes) {
        return ::testing::AssertionFailure()
               << text.toStdString() << " was drawn as missing-glyph boxes";
    }
    return ::testing::AssertionSuccess();
}

QString Str(int stringId) {
    // The resource text is taken as UTF-8 with its explicit length, so it needs no terminating
    // NUL.
    const std::string_view text = res::LoadString(stringId);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace guitest
