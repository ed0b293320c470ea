// The output-folder history and the folder list that shows it.

#include "mainwindow/DropverterDlg.h"

#include "framework/Backend.h"
#include "resources/Resources.h"

#include <platform/file_search.h>
#include <platform/path_helpers.h>

#include <algorithm>

namespace {

// Folds only ASCII A to Z to lower case; every other byte, each byte of a multibyte character
// included, must match exactly. The size test runs first, so std::equal never reads past the
// shorter string.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

} // namespace

// A folder already listed under any ASCII case is moved to the front rather than listed twice, in
// the spelling passed in.
void CDropverterDlg::AddFolderToHistory(const std::string& folder) {
    const auto found =
        std::find_if(m_folderHistory.begin(), m_folderHistory.end(),
                     [&](const std::string& entry) { return EqualIgnoringCase(entry, folder); });
    if (found != m_folderHistory.end()) {
        m_folderHistory.erase(found);
    }
    m_folderHistory.insert(m_folderHistory.begin(), folder);
    // Refilled in both cases, so the list always shows the history as it stands.
    RebuildFolderList();
}

bool CDropverterDlg::RemoveFolderFromHistory(const std::string& folder) {
    // Matches exactly, case included; the list control is not touched.
    const auto found = std::find(m_folderHistory.begin(), m_folderHistory.end(), folder);
    if (found == m_folderHistory.end()) {
        return false;
    }
    m_folderHistory.erase(found);
    return true;
}

void CDropverterDlg::RemoveMissingOutputFolder(const std::string& folder) {
    // Drops the selected row and selects the first one; the history entry is removed separately.
    DeleteString(res::IDC_FOLDER_LIST, GetCurSel(res::IDC_FOLDER_LIST));
    SetCurSel(res::IDC_FOLDER_LIST, 0);
    RemoveFolderFromHistory(folder);
}

void CDropverterDlg::RebuildFolderList() {
    ResetContent(res::IDC_FOLDER_LIST);
    for (const std::string& folder : m_folderHistory) {
        AddString(res::IDC_FOLDER_LIST, folder);
    }
    SetCurSel(res::IDC_FOLDER_LIST, 0);
}

void CDropverterDlg::LoadFolderHistory() {
    // Each entry goes to the front, so the stored entries are added from the last one.
    const std::vector<std::string> stored = m_app.LoadFolderHistory();
    // Stored A, B, C is added as C, then B, then A, giving A, B, C; of two entries that differ
    // only in case, the earlier one stays.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        AddFolderToHistory(*it);
    }
    if (stored.empty()) {
        std::string documents = fw::DocumentsFolder().value_or(std::string());
        Platform::AppendBackslash(documents);
        AddFolderToHistory(documents);
    }
}

bool CDropverterDlg::FolderExists(const std::string& folder) {
    std::string path = folder;
    Platform::StripBackslash(path);
    // A path naming a file, or nothing, gives false.
    const auto entry = Platform::findFile(path);
    return entry && entry->isDirectory;
}
