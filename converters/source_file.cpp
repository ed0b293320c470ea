/*
 * Opens the source document read-only and without blocking, then checks through fstat on the open
 * descriptor that it is a regular file before clearing the non-blocking flag for ordinary reads.
 * The stat taken at that moment is kept with the descriptor for later checks. isSameFileAs
 * compares an output path against the remembered device and inode. unchanged takes fresh stats of
 * the descriptor and the path and compares them with the remembered ones. The descriptor stays
 * open until the object is destroyed.
 */
#include "source_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Converter {
namespace {

// Called only after S_ISREG has failed, so any mode that is not a folder, pipe or socket is
// reported as a device.
std::string notRegularReason(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "is a pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a file";
    }
    return "is a device, not a file";
}

// Both seconds and nanoseconds must match, so a rewrite within the same second still counts as a
// change where the filesystem keeps nanosecond times.
bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

std::unique_ptr<SourceFile> SourceFile::open(const std::string& path, std::string& error) {
    // Non-blocking: opening a pipe without a writer must not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // EISDIR gets the same words that the mode check below gives for a folder.
        error = path + ": " + (errno == EISDIR ? "is a folder" : std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    // The check runs on the descriptor, not the path, so it describes exactly the file that was
    // opened.
    if (::fstat(fd, &info) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + ": " + notRegularReason(info.st_mode);
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<SourceFile>(new SourceFile(path, fd, info));
}

SourceFile::SourceFile(std::string path, int fd, const struct stat& info)
    : m_path(std::move(path)), m_fd(fd), m_info(info) {
    // This /proc entry keeps leading to the opened file even if the path is renamed or replaced;
    // where it is not readable, the original path is used.
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
    m_readPath = ::access(byDescriptor.c_str(), R_OK) == 0 ? byDescriptor : m_path;
}

SourceFile::~SourceFile() {
    ::close(m_fd);
}

bool SourceFile::isSameFileAs(const std::string& output) const {
    // An equal path counts as the same file even when stat would fail; otherwise an output that
    // does not exist yet is never the same file.
    if (output == m_path) {
        return true;
    }
    struct stat info {};
    return ::stat(output.c_str(), &info) == 0 && info.st_dev == m_info.st_dev &&
           info.st_ino == m_info.st_ino;
}

bool SourceFile::unchanged(std::string& error) const {
    struct stat now {};
    struct stat named {};
    // A failed stat of either the descriptor or the path, or a path now leading to another device
    // or inode, counts as replaced or removed.
    if (::fstat(m_fd, &now) != 0 || ::stat(m_path.c_str(), &named) != 0 ||
        named.st_dev != m_info.st_dev || named.st_ino != m_info.st_ino) {
        error = m_path + ": the file was replaced or removed while it was converted";
        return false;
    }
    // The inode is the same but the size or modification time differs, so the contents were
    // rewritten in place.
    if (now.st_size != m_info.st_size || !sameTime(now.st_mtim, m_info.st_mtim)) {
        error = m_path + ": the file was changed while it was converted";
        return false;
    }
    return true;
}

} // namespace Converter
