#include "app/DropverterApp.h"
#include "settings/SettingsKeys.h"

#include <cstdio>

namespace {

std::string historyValueName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, SettingsKeys::kFolderHistoryValueFormat, index);
    return name;
}

} // namespace

bool CDropverterApp::SaveFolderHistory(const std::vector<std::string>& history) const {
    // Deleting the old values and writing the new ones is one transaction: a save cut short
    // leaves the previous history whole instead of an empty or partial one.
    Platform::RegTransaction group(Platform::HiveRoot::CurrentUser);
    WriteSettingString(SettingsKeys::kFolderHistory, nullptr, nullptr);
    bool written = true;
    for (std::size_t i = 0; i < history.size(); ++i)
        written =
            WriteSettingString(SettingsKeys::kFolderHistory,
                               historyValueName(static_cast<int>(i)).c_str(), history[i].c_str()) &&
            written;
    return group.commit() && written;
}

std::vector<std::string> CDropverterApp::LoadFolderHistory() const {
    std::vector<std::string> history;
    for (int i = 0; i < SettingsKeys::kFolderHistoryReadCount; ++i) {
        std::string folder = ReadSettingString(SettingsKeys::kFolderHistory, historyValueName(i),
                                               SettingsKeys::kInvalidSentinel);
        if (folder != SettingsKeys::kInvalidSentinel)
            history.push_back(std::move(folder));
    }
    return history;
}
