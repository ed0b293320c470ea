/*
 * Writes converter output through a temporary file that replaces the target only when commit
 * succeeds. create splits the target into a folder, opened as a descriptor, and a file name. It
 * then opens an O_TMPFILE file, or else a randomly named hidden file that it registers with the
 * abort handlers. write appends the bytes. commit copies the target's permission bits, flushes,
 * and then links or renames the file into place. discard, which the destructor also runs, removes
 * a file that was never committed.
 */
#include "atomic_output.h"

#include "abort_signals.h"

#include <platform/partial_output.h>

#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Converter {
namespace {

// A name that already exists costs one attempt; after this many, openNamed gives up.
constexpr int kNameAttempts = 100;

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string randomLetters(std::size_t count) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // Each letter is drawn from 62 characters with a fresh random_device, so two converters
        // writing into the same folder rarely pick the same name.
        text.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    }
    return text;
}

bool processFileSystemAvailable() {
    return ::access("/proc/self/fd", X_OK) == 0;
}

} // namespace

std::unique_ptr<AtomicOutputFile> AtomicOutputFile::create(const std::string& target,
                                                           std::string& error, Kind preferred) {
    const std::size_t slash = target.find_last_of('/');
    // "out.rtf" gives folder "." and name "out.rtf". "/x.rtf" gives "/" and "x.rtf". "dir/" gives
    // an empty name, which is refused.
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) {
        error = target + ": cannot create the output file: no file name";
        return nullptr;
    }
    // O_PATH opens the folder only as an anchor for the later *at calls, so no read permission on
    // it is needed.
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error = systemError(target + ": cannot create the output file");
        return nullptr;
    }
    // Built before the file is opened, so the destructor closes folderFd when create returns
    // nothing.
    std::unique_ptr<AtomicOutputFile> output(new AtomicOutputFile(target, name, folderFd));
    // Short-circuiting tries the unnamed file first, and falls back to a hidden name when that
    // fails or when Named was asked for.
    const bool opened =
        (preferred == Kind::Unnamed && output->openUnnamed()) || output->openNamed();
    if (!opened) {
        error = systemError(target + ": cannot create the output file");
        return nullptr;
    }
    return output;
}

AtomicOutputFile::AtomicOutputFile(std::string target, std::string targetName, int folderFd)
    : m_target(std::move(target)), m_targetName(std::move(targetName)), m_folderFd(folderFd) {}

AtomicOutputFile::~AtomicOutputFile() {
    discard();
    ::close(m_folderFd);
}

bool AtomicOutputFile::openUnnamed() {
    // Linking an unnamed file into place needs its /proc entry (or a privilege users lack).
    if (!processFileSystemAvailable()) {
        return false;
    }
    // O_TMPFILE creates a file with no name in that folder; it vanishes on close unless linkInto
    // gives it one.
    m_fd = ::openat(m_folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return m_fd >= 0;
}

bool AtomicOutputFile::openNamed() {
    const std::string prefix = Platform::partialOutputPrefix(m_targetName);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = prefix + randomLetters(Platform::kPartialOutputRandomLength) +
                                 Platform::kPartialOutputSuffix;
        // No stop request may come between creating the file and registering it for cleanup.
        AbortSignalGuard guard;
        // O_EXCL makes creation fail on an existing name, so no file that someone else made is
        // ever taken over.
        m_fd = ::openat(m_folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporaryName = name;
            setAbortCleanupFile(m_folderFd, name.c_str());
            return true;
        }
        // Only a name clash is retried. Other errors end at once, with errno left for create's
        // message.
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

void AtomicOutputFile::discard() {
    // m_fd of -1 marks a file already committed or discarded, so repeated calls do nothing.
    if (m_fd < 0) {
        return;
    }
    ::close(m_fd);
    m_fd = -1;
    if (!m_temporaryName.empty()) {
        ::unlinkat(m_folderFd, m_temporaryName.c_str(), 0);
        setAbortCleanupFile(-1, nullptr);
    }
}

bool AtomicOutputFile::write(const std::string& bytes, std::string& error) {
    std::size_t done = 0;
    // A write may store fewer bytes than asked, or be interrupted, so the loop continues from
    // where it stopped.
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

// Gives the unnamed file the name given in the output folder.
bool AtomicOutputFile::linkInto(const std::string& name) {
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(m_fd);
    // AT_SYMLINK_FOLLOW resolves the /proc entry to the open file itself, so the unnamed file gets
    // a name rather than a link to the entry.
    return ::linkat(AT_FDCWD, byDescriptor.c_str(), m_folderFd, name.c_str(), AT_SYMLINK_FOLLOW) ==
           0;
}

bool AtomicOutputFile::commit(std::string& error) {
    // An existing regular file keeps its permission bits. A new target keeps the 0666-less-umask
    // bits it was created with, and a failing fchmod is ignored.
    struct stat existing {};
    if (::fstatat(m_folderFd, m_targetName.c_str(), &existing, 0) == 0 &&
        S_ISREG(existing.st_mode)) {
        ::fchmod(m_fd, existing.st_mode & 0777);
    }
    // Flushing comes before the file takes the target's name, so a crash after placement finds the
    // data already on disk.
    if (::fsync(m_fd) != 0) {
        error = systemError(m_target + ": cannot write the output file");
        discard();
        return false;
    }
    // The output is complete: from here on a stop request no longer discards it.
    holdAbortSignals();
    bool placed = false;
    if (kind() == Kind::Unnamed) {
        // A new target gets the file directly; an existing one is replaced in one step by
        // renaming a linked hidden name over it.
        placed = linkInto(m_targetName);
        // EEXIST means the target already exists, and linkat will not replace a name that is in
        // use.
        if (!placed && errno == EEXIST) {
            const std::string name = Platform::partialOutputPrefix(m_targetName) +
                                     randomLetters(Platform::kPartialOutputRandomLength) +
                                     Platform::kPartialOutputSuffix;
            if (linkInto(name)) {
                // Recorded so that discard removes this hidden link if the rename fails. It also
                // makes kind() report Named from here on.
                m_temporaryName = name;
                placed =
                    ::renameat(m_folderFd, name.c_str(), m_folderFd, m_targetName.c_str()) == 0;
            }
        }
    } else {
        // Renaming within one folder replaces the target in a single step, so readers see either
        // the old file or the complete new one.
        placed =
            ::renameat(m_folderFd, m_temporaryName.c_str(), m_folderFd, m_targetName.c_str()) == 0;
    }
    if (!placed) {
        error = systemError(m_target + ": cannot replace the output file");
        discard();
        return false;
    }
    // Cleared and unregistered so that neither a later stop request nor this object removes the
    // file that now holds the target's name.
    m_temporaryName.clear();
    setAbortCleanupFile(-1, nullptr);
    ::close(m_fd); // the data is on disk already
    m_fd = -1;
    return true;
}

} // namespace Converter
