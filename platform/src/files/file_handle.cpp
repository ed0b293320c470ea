/*
 * Every path that gives up the descriptor goes through release(), which leaves -1 behind, so a
 * moved-from, released or closed handle never closes it a second time; closing an empty handle
 * reports success.
 */
#include <platform/file_handle.h>

#include <unistd.h>
#include <utility>

namespace Platform {

FileHandle::FileHandle(FileHandle&& other) noexcept : descriptor_(other.release()) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        reset();
        descriptor_ = other.release();
    }
    return *this;
}

FileHandle::~FileHandle() {
    reset();
}

int FileHandle::release() noexcept {
    return std::exchange(descriptor_, -1);
}

void FileHandle::reset() noexcept {
    close();
}

bool FileHandle::close() noexcept {
    const int descriptor = release();
    return descriptor < 0 || ::close(descriptor) == 0;
}

} // namespace Platform
