/*
 * Opens the file in binary mode, reads at most its first 1024 bytes and looks for "%PDF-" there;
 * the unique_ptr closes the file on every return.
 */
#include "pdf_signature.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

namespace QVZentadocCP::detail {

bool hasPdfSignature(const char* path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) {
        return false;
    }
    std::array<char, 1024> head{};
    const std::size_t length = std::fread(head.data(), 1, head.size(), file.get());
    return std::string_view(head.data(), length).find("%PDF-") != std::string_view::npos;
}

} // namespace QVZentadocCP::detail
