#include <platform/named_mutex.h>

#include <platform/temp_folder.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// A real directory (no symbolic link) of the effective user; made private when it is not.
bool makeOwnFolderPrivate(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (ok && (info.st_mode & 07777) != 0700)
        ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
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
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0)
        return;
    // A lock file that another user made is never used: its owner could hold it forever.
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Acquired;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::AlreadyExists : State::Failed;
    ::close(fd_);
    fd_ = -1;
}

NamedMutex::~NamedMutex() {
    release();
}

void NamedMutex::release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
    if (state_ == State::Acquired)
        state_ = State::Failed;
}

} // namespace Platform
