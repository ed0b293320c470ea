#pragma once

#include <memory>
#include <string>

#include <sys/stat.h>

namespace Converter {

// The source document, opened once without blocking and held open for the whole conversion.
// Only a regular file is taken: a pipe, a device or a folder is refused before anything reads
// it. What was opened is remembered (device, inode, size, modification time), so the end of
// the conversion can tell whether the file was changed or replaced meanwhile.
class SourceFile {
public:
    // On failure returns nothing and puts a one-line reason naming path into error.
    static std::unique_ptr<SourceFile> open(const std::string& path, std::string& error);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    const std::string& path() const { return m_path; }
    // A name under which a reader opens exactly this file (the descriptor's entry in /proc
    // where there is one), never whatever the path may name by then.
    const std::string& readPath() const { return m_readPath; }

    // Whether output names this very file: the same path, or the same device and inode.
    bool isSameFileAs(const std::string& output) const;
    // Whether the path still names the opened file with its size and modification time; if
    // not, error says what changed.
    bool unchanged(std::string& error) const;

private:
    SourceFile(std::string path, int fd, const struct stat& info);

    std::string m_path;
    std::string m_readPath;
    int m_fd;
    struct stat m_info;
};

} // namespace Converter
