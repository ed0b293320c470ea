/*
 * Tests dropped files for the PDF signature, splits paths into folder, base name and extension,
 * and plans each job's output path. CheckPdfAndPlanOutput ties these together: IsPdfFile sets the
 * PDF flag, SplitPath gives the name parts and the format row gives extension and converter.
 */
#include "conversion/OutputPlanning.h"

#include <platform/path_helpers.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSignature[4] = {'%', 'P', 'D', 'F'};
constexpr std::size_t kHeaderSize = 128;

bool HasPdfExtension(const std::string& path) {
    const std::string extension = SplitPath(path).extension;
    // Case is ignored, and only the last extension counts: "A.PDF" passes, "a.pdf.txt" does not.
    return strcasecmp(extension.c_str(), ".pdf") == 0;
}

// Reads up to size bytes at offset; the count read (short at the end of the file).
std::size_t ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        // An interrupted read is retried; end of file or another error stops with what was read.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool SignatureAt(const std::array<char, kHeaderSize + 4>& buffer, std::size_t offset) {
    return std::memcmp(buffer.data() + offset, kSignature, sizeof kSignature) == 0;
}

} // namespace

bool IsPdfFile(const std::string& path) {
    // Non-blocking, so that opening a pipe does not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return HasPdfExtension(path);
    struct stat info {};
    bool isPdf = false;
    if (fstat(fd, &info) != 0) {
        isPdf = false;
    } else if (S_ISDIR(info.st_mode)) {
        isPdf = HasPdfExtension(path);
    } else if (S_ISREG(info.st_mode)) {
        // Bytes 0 to 3 go first, then file bytes 4 to 131 land at matching positions, so positions
        // 128 to 131 hold the signature behind the header.
        std::array<char, kHeaderSize + 4> buffer{};
        if (ReadAt(fd, buffer.data(), 4, 0) == 4 && SignatureAt(buffer, 0)) {
            isPdf = true;
        } else {
            const std::size_t behind = ReadAt(fd, buffer.data() + 4, kHeaderSize, 4);
            // All 128 must arrive, so a file under 132 bytes without a leading signature never
            // counts.
            isPdf = behind == kHeaderSize && SignatureAt(buffer, kHeaderSize);
        }
    }
    close(fd);
    return isPdf;
}

PathParts SplitPath(const std::string& path) {
    PathParts parts;
    const std::size_t slash = path.rfind(Platform::kPathSeparator);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    const std::string name = path.substr(nameStart);
    // Only the last dot splits: "dir/a.v2.pdf" gives "dir/", "a.v2" and ".pdf"; ".profile" has an
    // empty base name.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        parts.baseName = name;
    } else {
        parts.baseName = name.substr(0, dot);
        parts.extension = name.substr(dot);
    }
    return parts;
}

bool CheckPdfAndPlanOutput(CConvertJob& job, int formatIndex) {
    job.isPdf = 0;
    if (IsPdfFile(job.sourcePath))
        job.isPdf = 1;

    // Name parts are filled even when the file is no PDF or the format is missing.
    const PathParts parts = SplitPath(job.sourcePath);
    job.baseName = parts.baseName;
    job.sourceExtension = parts.extension;

    const ConvertFormat* format = FindConvertFormat(formatIndex);
    if (format == nullptr)
        return false;
    job.outputExtension = format->outputExtension;
    job.converterExecutable = format->converterExecutable;

    if (job.sameFolder) {
        job.outputPath = parts.folder + job.baseName + job.outputExtension;
    } else {
        // The folder list keeps folders with their separator; one typed without it still
        // names the folder, not a prefix of the file name.
        std::string folder = job.outputFolder;
        // An empty folder gets no separator, leaving the bare file name.
        if (!folder.empty())
            Platform::AppendBackslash(folder);
        job.outputPath = folder + job.baseName + job.outputExtension;
    }
    return job.isPdf != 0;
}

bool PathFitsPlatform(const std::string& path) {
    // Below PATH_MAX leaves room for the terminator; an embedded NUL would cut the path at the
    // system call.
    if (path.empty() || path.size() >= PATH_MAX || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // With <=, the last component is checked too, even the empty one after a trailing separator.
    while (start <= path.size()) {
        std::size_t end = path.find(Platform::kPathSeparator, start);
        if (end == std::string::npos)
            end = path.size();
        if (end - start > NAME_MAX)
            return false;
        start = end + 1;
    }
    return true;
}

bool IsSameFile(const std::string& first, const std::string& second) {
    // Equal text counts even if nothing exists; otherwise both must stat, and stat follows links,
    // so a link matches its target.
    if (first == second)
        return true;
    struct stat one {};
    struct stat other {};
    return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}
