/*
 * Runs the same-name prompt. When it opens, it splits the planned output path into folder, base
 * name and extension, and it ends at once with IDOK when no file lies at that path. OK rebuilds
 * the path from the edited base name. It refuses a path the platform cannot hold, and it ends only
 * when the rebuilt path names no existing file; otherwise it shows the exists message and stays
 * open. Both overwrite buttons end with the planned base name, and "overwrite all" sets
 * m_overwriteAll first. The split parts are filled in OnInitDialog and read by every later
 * handler.
 */
#include "prompts/SameNameFileDialog.h"

#include "app/DropverterApp.h"
#include "app/HelpPages.h"
#include "resources/Resources.h"

#include <platform/file_search.h>
#include <platform/path_helpers.h>

namespace {

constexpr std::string_view kPathTooLong =
    "保存先のパスが長すぎます。\nファイル名を短くしてください。";

// Replaces each "%s" of format with the next argument.
std::string FormatStrings(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string text;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // These are copied as they stand: a '%' at the end, a '%' not followed by 's', and any
        // "%s" past the last argument. For example, "a%sb%s" with {"x"} gives "axb%s".
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' &&
            next != args.end()) {
            text += *next++;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

} // namespace

CSameNameFileDialog::CSameNameFileDialog(const CDropverterApp& app)
    : CDialog(res::GetDialogTemplate(res::IDD_SAME_NAME), nullptr), m_app(app) {
    MapCommand(res::IDC_OVERWRITE, &CSameNameFileDialog::OnOverwrite);
    MapCommand(res::IDC_OVERWRITE_ALL, &CSameNameFileDialog::OnOverwriteAll);
    MapCommand(res::IDC_SAME_NAME_HELP, &CSameNameFileDialog::OnHelp);
}

bool CSameNameFileDialog::FileExists(const std::string& path) {
    const auto entry = Platform::findFile(path);
    // A folder under that name counts as absent, so the prompt does not open for it and OK accepts
    // that path.
    return entry && !entry->isDirectory;
}

void CSameNameFileDialog::DoDataExchange(fw::CDataExchange& dx) {
    dx.Text(res::IDC_NEW_NAME, m_name);
    dx.MaxChars(res::IDC_NEW_NAME, m_name, kMaxNameCharacters);
    dx.Text(res::IDC_EXTENSION, m_extension);
    if (!dx.Saving()) {
        // Read-only and filled by the prompt itself, so it is limited but never refused.
        dx.MaxChars(res::IDC_EXTENSION, m_extension, kMaxExtensionCharacters);
    }
}

bool CSameNameFileDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    const Platform::PathParts parts = Platform::SplitPath(m_path);
    m_folderPart = parts.folder;
    m_baseNamePart = parts.baseName;
    m_extensionPart = parts.extension;
    // Set before the existence test, so that a prompt that ends unseen reports the planned
    // name and the caller keeps it.
    m_name = parts.baseName;
    m_extension = parts.extension;
    if (!FileExists(m_path)) {
        EndDialog(fw::IDOK);
        return false;
    }
    // Reached only when the prompt will be seen; it fills both edits from m_name and m_extension.
    UpdateData(false);
    return true;
}

std::string CSameNameFileDialog::RebuildPath(const std::string& baseName) const {
    return m_folderPart + baseName + m_extensionPart;
}

bool CSameNameFileDialog::PathTooLong(const std::string& path) const {
    return !Platform::PathFitsPlatform(path);
}

void CSameNameFileDialog::OnOK() {
    if (!UpdateData(true)) {
        return;
    }
    // The edited name is joined to the planned folder and extension as they stand, with no
    // separator added.
    const std::string rebuilt = RebuildPath(m_name);
    // Cleared so that an OK outcome reports a rename and not an overwrite.
    m_overwrite = 0;
    const std::string_view caption = res::LoadString(res::IDS_APP_TITLE);
    if (PathTooLong(rebuilt)) {
        MessageBox(kPathTooLong, caption);
        GotoDlgCtrl(res::IDC_NEW_NAME);
        return;
    }
    if (!FileExists(rebuilt)) {
        m_path = rebuilt;
        EndDialog(fw::IDOK);
        return;
    }
    // With name "report" and extension ".doc", the "%s%s" entry gives a second line "report.doc".
    // The prompt stays open for another name.
    MessageBox(FormatStrings(res::LoadString(res::IDS_SAME_NAME_EXISTS), {m_name, m_extension}),
               caption);
}

void CSameNameFileDialog::OnOverwrite() {
    // Its result is not checked, so the overwrite goes ahead whatever the exchange reports.
    UpdateData(true);
    m_overwrite = 1;
    // The planned file is overwritten; an edited name is not used.
    m_path = RebuildPath(m_baseNamePart);
    EndDialog(fw::IDOK);
}

void CSameNameFileDialog::OnOverwriteAll() {
    // Set before OnOverwrite, which sets m_overwrite to 1, so both flags are 1 for this outcome.
    m_overwriteAll = 1;
    OnOverwrite();
}

void CSameNameFileDialog::OnHelp() {
    OpenManualPage(m_app.InstallFolder(), res::IDS_HELP_ETC);
}
