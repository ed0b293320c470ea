/*
 * Records one temporary folder in a record file so that a later run can delete the folder if it
 * was left behind. remember first writes a random token into a marker file inside the folder. It
 * then replaces the record with one line holding the folder's device, inode, token and path.
 * removeLeftover reads that line and deletes the record. It removes the folder tree only when the
 * path is absolute, named _tmp plus six characters, and a directory of the effective user with the
 * recorded device and inode, and its marker still holds the token.
 */
#include <platform/temp_folder_record.h>

#include <platform/file_search.h>

#include <fcntl.h>
#include <fstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr std::string_view kFolderPrefix = "_tmp";
constexpr std::size_t kRandomPartLength = 6;
// A file in the folder holding a random token that the record holds too: a folder made again
// under the same name (even with the same inode number) does not have it.
constexpr const char* kMarkerName = "/dropverter.run";

std::string randomToken() {
    unsigned char bytes[16] = {};
    // A short or failed read of random bytes returns an empty token, which makes remember fail.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token.push_back(kHex[byte >> 4]);
        token.push_back(kHex[byte & 15]);
    }
    return token;
}

bool writeWhole(const std::string& path, const std::string& text, int extraFlags) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

std::string readSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[256];
    // A single read of at most 256 bytes covers the 32-character token. O_NONBLOCK keeps the open
    // from waiting when the marker name is a FIFO.
    const ssize_t length = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

bool hasOurFolderName(const std::string& folder) {
    // When the path has no slash, rfind returns npos, and npos + 1 wraps to 0, so the whole string
    // is taken as the name.
    const std::string name = folder.substr(folder.rfind('/') + 1);
    return name.size() == kFolderPrefix.size() + kRandomPartLength &&
           name.compare(0, kFolderPrefix.size(), kFolderPrefix) == 0;
}

} // namespace

bool TempFolderRecord::remember(const std::string& folder) const {
    struct stat info {};
    if (m_recordPath.empty() || folder.empty() || ::lstat(folder.c_str(), &info) != 0)
        return false;
    const std::string token = randomToken();
    // O_EXCL refuses a marker that already exists, and O_NOFOLLOW in writeWhole refuses a symbolic
    // link there, so in either case the folder is not recorded.
    if (token.empty() || !writeWhole(folder + kMarkerName, token, O_EXCL))
        return false;
    // Written whole under a temporary name, then renamed over the old record.
    const std::string part = m_recordPath + ".part";
    // The path is written last and read back with getline, so spaces inside the path survive the
    // round trip.
    const std::string text = std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
                             token + " " + folder + "\n";
    if (!writeWhole(part, text, O_TRUNC) || ::rename(part.c_str(), m_recordPath.c_str()) != 0) {
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

bool TempFolderRecord::removeLeftover() const {
    if (m_recordPath.empty())
        return false;
    std::ifstream in(m_recordPath);
    unsigned long long device = 0;
    unsigned long long inode = 0;
    std::string token;
    std::string folder;
    in >> device >> inode >> token;
    // Skips the single space after the token, so that the rest of the line is taken as the path.
    in.get();
    std::getline(in, folder);
    in.close();
    // The record is deleted before any check is made, so a stale or mismatched record is acted on
    // at most once.
    forget();
    struct stat info {};
    if (folder.empty() || folder.front() != '/' || !hasOurFolderName(folder) ||
        ::lstat(folder.c_str(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || info.st_dev != device ||
        info.st_ino != inode || token.empty() || readSmallFile(folder + kMarkerName) != token)
        return false;
    RemoveDirectoryTree(folder);
    return true;
}

void TempFolderRecord::forget() const {
    if (!m_recordPath.empty())
        ::unlink(m_recordPath.c_str());
}

} // namespace Platform
