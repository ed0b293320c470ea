#include <platform/named_mutex.h>

#include <platform/temp_folder.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

std::string NamedMutex::lockFilePath(std::string_view name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        return std::string(runtime) + "/" + std::string(name) + ".lock";
    return systemTempFolder() + "/" + std::string(name) + "-" + std::to_string(::getuid()) +
           ".lock";
}

NamedMutex::NamedMutex(std::string_view name) {
    const std::string path = lockFilePath(name);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return;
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
