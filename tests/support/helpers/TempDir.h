#pragma once

// A private temporary folder for one test, removed with everything in it at the end, and the
// small file helpers that go with it.

#include <filesystem>
#include <string>

namespace TestSupport {

class TempDir {
public:
    // Creates the folder under $TMPDIR (or /tmp); throws std::runtime_error when it cannot.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    std::filesystem::path operator/(const std::string& name) const;

private:
    std::string path_;
};

// Writes bytes as the whole file; throws std::runtime_error naming the file when it cannot.
void writeFile(const std::string& path, const std::string& bytes);
// The whole file; empty when there is none yet (tests poll for files other processes write).
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

} // namespace TestSupport
