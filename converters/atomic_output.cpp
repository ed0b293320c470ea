#include "atomic_output.h"

#include "abort_signals.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Converter {
namespace {

constexpr std::size_t kMaxNameBytes = 200;
constexpr const char* kSuffix = ".part";

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

std::string temporaryPatternFor(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut; // do not split a UTF-8 character
        }
        name.resize(cut);
    }
    return (folder.empty() ? std::string() : folder) + "/." + name + ".XXXXXX" + kSuffix;
}

std::unique_ptr<AtomicOutputFile> AtomicOutputFile::create(const std::string& target,
                                                           std::string& error) {
    const std::string pattern = temporaryPatternFor(target);
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    // No stop request may come between creating the file and registering it for cleanup.
    AbortSignalGuard guard;
    const int fd = ::mkostemps(path.data(), static_cast<int>(std::strlen(kSuffix)), O_CLOEXEC);
    if (fd < 0) {
        error = systemError(target + ": cannot create the output file");
        return nullptr;
    }
    setAbortCleanupPath(path.data());
    ::fchmod(fd, 0666 & ~currentUmask());
    return std::unique_ptr<AtomicOutputFile>(new AtomicOutputFile(target, path.data(), fd));
}

AtomicOutputFile::AtomicOutputFile(std::string target, std::string temporaryPath, int fd)
    : m_target(std::move(target)), m_temporaryPath(std::move(temporaryPath)), m_fd(fd) {}

AtomicOutputFile::~AtomicOutputFile() {
    discard();
}

void AtomicOutputFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_temporaryPath.c_str());
        setAbortCleanupPath(nullptr);
    }
}

bool AtomicOutputFile::write(const std::string& bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = systemError(m_target + ": cannot write the output file");
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicOutputFile::commit(std::string& error) {
    if (::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
        error = systemError(m_target + ": cannot write the output file");
        m_fd = -1;
        ::unlink(m_temporaryPath.c_str());
        setAbortCleanupPath(nullptr);
        return false;
    }
    m_fd = -1;
    // The output is complete: from here on a stop request no longer discards it.
    holdAbortSignals();
    if (::rename(m_temporaryPath.c_str(), m_target.c_str()) != 0) {
        error = systemError(m_target + ": cannot replace the output file");
        ::unlink(m_temporaryPath.c_str());
        setAbortCleanupPath(nullptr);
        return false;
    }
    setAbortCleanupPath(nullptr);
    return true;
}

} // namespace Converter
