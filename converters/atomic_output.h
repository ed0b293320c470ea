#pragma once

#include <memory>
#include <string>

namespace Converter {

// An output file that appears at its target only when complete, so that a failed, stopped or
// killed conversion never leaves a file that looks whole. Where the file system allows it the
// data goes into an unnamed file in the target's folder, linked into place by commit: a
// killed converter leaves nothing. Elsewhere it goes into a short hidden file beside the
// target (platform/partial_output.h), which the abort handlers remove on a stop request and
// the front end after any other abnormal end. Every name is taken relative to the open
// folder, so any target whose own path fits can be written. Replacing a file keeps its
// permission bits; a new file gets 0666 less the umask.
class AtomicOutputFile {
public:
    enum class Kind { Unnamed, Named };

    // Creates the temporary file (unnamed where possible; Named forces the hidden file). On
    // failure returns nothing and explains why in error.
    static std::unique_ptr<AtomicOutputFile> create(const std::string& target, std::string& error,
                                                    Kind preferred = Kind::Unnamed);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    bool write(const std::string& bytes, std::string& error);
    // Flushes the data to disk and puts the file in place of the target.
    bool commit(std::string& error);

    Kind kind() const { return m_temporaryName.empty() ? Kind::Unnamed : Kind::Named; }
    // The hidden file's name in the target's folder; empty for an unnamed file.
    const std::string& temporaryName() const { return m_temporaryName; }

private:
    AtomicOutputFile(std::string target, std::string targetName, int folderFd);
    bool openUnnamed();
    bool openNamed();
    bool linkInto(const std::string& name);
    void discard();

    std::string m_target;
    std::string m_targetName;
    std::string m_temporaryName;
    int m_folderFd;
    int m_fd = -1;
};

} // namespace Converter
