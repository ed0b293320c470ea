#pragma once

#include <memory>
#include <string>

namespace Converter {

// An output file written under a temporary name beside its target and renamed over the
// target only when complete, so that a failed or stopped conversion never leaves a file that
// looks whole. An uncommitted file is removed on destruction; the abort handlers remove it
// when the process is stopped.
class AtomicOutputFile {
public:
    // Creates the temporary file; on failure returns nothing and explains why in error.
    static std::unique_ptr<AtomicOutputFile> create(const std::string& target, std::string& error);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    bool write(const std::string& bytes, std::string& error);
    // Flushes the data to disk, closes the file and renames it to the target.
    bool commit(std::string& error);

    const std::string& temporaryPath() const { return m_temporaryPath; }

private:
    AtomicOutputFile(std::string target, std::string temporaryPath, int fd);
    void discard();

    std::string m_target;
    std::string m_temporaryPath;
    int m_fd;
};

// The temporary name pattern for a target: "<folder>/.<name>.XXXXXX.part", the name cut to at
// most 200 bytes on a UTF-8 character boundary so that the result stays a valid file name.
std::string temporaryPatternFor(const std::string& target);

} // namespace Converter
