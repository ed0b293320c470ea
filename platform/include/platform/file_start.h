#pragma once

// Reading the first bytes of a file to recognise its type.

#include <cstddef>
#include <string>

namespace Platform {

enum class FileKind { Unopenable, Regular, Directory, Other };

struct FileStart {
    FileKind kind = FileKind::Unopenable;
    std::string bytes; // read from a regular file only; shorter when the file is
};

// Opens path without blocking (a pipe does not wait for a writer) and reads at most size bytes
// from the start when it is a regular file. Pipes, sockets and devices are never read.
FileStart readFileStart(const std::string& path, std::size_t size);

} // namespace Platform
