#pragma once

// The private temporary folder of a running program, remembered in a small file (beside the
// single-instance lock) so that the next start finds and removes it when the program died
// without its exit step. Only a folder that this record names, that is still the same folder
// (device and inode), a real folder of this user and named like the folders the program makes
// ("_tmp" and six characters), is ever removed.

#include <string>

namespace Platform {

class TempFolderRecord {
public:
    explicit TempFolderRecord(std::string recordPath) : m_recordPath(std::move(recordPath)) {}

    // Remembers folder (replacing what was remembered); false when it could not be written.
    bool remember(const std::string& folder) const;
    // Removes the remembered folder when it is still the one remembered, then forgets it.
    // True when a folder was removed.
    bool removeLeftover() const;
    void forget() const;
    const std::string& path() const { return m_recordPath; }

private:
    std::string m_recordPath;
};

} // namespace Platform
