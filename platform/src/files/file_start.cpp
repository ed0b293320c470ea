/*
 * Reports whether a path is a regular file, a directory or something else, and returns up to the
 * requested number of leading bytes when it is a regular file. The file is classified with fstat
 * on the same descriptor that is then read, so the bytes read always belong to the file that was
 * classified.
 */
#include <platform/file_handle.h>
#include <platform/file_start.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

FileKind kindOf(const FileHandle& file) {
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return FileKind::Other;
    if (S_ISDIR(info.st_mode))
        return FileKind::Directory;
    return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

// Reads until size bytes are in or the file ends.
std::string readUpTo(const FileHandle& file, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(file.get(), bytes.data() + done, size - done, static_cast<off_t>(done));
        // pread reads at offset done, so the shared file position is never used. A read cut short
        // by a signal is retried, and an error or end of file stops the loop with what was read so
        // far.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

FileStart readFileStart(const std::string& path, std::size_t size) {
    // With O_NONBLOCK, opening a FIFO does not wait for a writer. O_NOCTTY keeps a terminal device
    // from becoming the controlling terminal.
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    FileStart start;
    if (!file.isOpen())
        return start;
    start.kind = kindOf(file);
    if (start.kind == FileKind::Regular)
        start.bytes = readUpTo(file, size);
    return start;
}

} // namespace Platform
