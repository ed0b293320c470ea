/*
 * Creates a uniquely named folder with mkdtemp and removes it recursively in the destructor,
 * ignoring errors. Also reads and writes whole files in binary mode.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/textorra-test-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable string
    // that then becomes the path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const {
    return path_ + "/" + name;
}

std::filesystem::path TempDir::operator/(const std::string& name) const {
    return std::filesystem::path(path_) / name;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling symbolic link still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

} // namespace TestSupport
