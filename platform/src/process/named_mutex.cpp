#include <platform/named_mutex.h>

#include <platform/temp_folder.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

// A real directory (no symbolic link) of the effective user; made private when it is not.
bool makeOwnFolderPrivate(const std::string& folder) {
    const FileHandle handle(
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.isOpen())
        return false;
    struct stat info {};
    bool ok =
        ::fstat(handle.get(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (ok && (info.st_mode & 07777) != 0700)
        ok = ::fchmod(handle.get(), 0700) == 0;
    return ok;
}

} // namespace

std::string privateLockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return runtime;
    // The shared temporary folder is writable by every user: the lock lives in a folder of
    // our own there, made 0700 and checked before use, so nobody else can plant its lock file.
    const std::string folder = systemTempFolder() + "/dropverter-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!makeOwnFolderPrivate(folder))
        return {};
    return folder;
}

std::string NamedMutex::lockFilePath(std::string_view name) {
    const std::string folder = privateLockFolder();
    if (folder.empty())
        return {};
    return folder + "/" + std::string(name) + ".lock";
}

NamedMutex::NamedMutex(std::string_view name) {
    const std::string path = lockFilePath(name);
    if (path.empty())
        return;
    FileHandle lockFile(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    if (!lockFile.isOpen())
        return;
    // A lock file that another user made is never used: its owner could hold it forever.
    struct stat info {};
    if (::fstat(lockFile.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return;
    if (::flock(lockFile.get(), LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Acquired;
        lockFile_ = std::move(lockFile);
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::AlreadyExists : State::Failed;
}

NamedMutex::~NamedMutex() {
    release();
}

void NamedMutex::release() {
    if (lockFile_.isOpen())
        ::flock(lockFile_.get(), LOCK_UN);
    lockFile_.reset();
    if (state_ == State::Acquired)
        state_ = State::Failed;
}

} // namespace Platform
