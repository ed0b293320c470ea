#pragma once

// The one owner of an operating-system file descriptor: closes it when destroyed, moves but
// never copies.

namespace Platform {

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int descriptor) noexcept : descriptor_(descriptor) {}
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    bool isOpen() const { return descriptor_ >= 0; }
    // The descriptor, still owned by this handle (-1 when none).
    int get() const { return descriptor_; }
    // Gives up ownership without closing.
    int release() noexcept;
    // Closes the descriptor now; the handle is empty afterwards.
    void reset() noexcept;
    // The same, telling whether the close succeeded (a written file's last error shows here).
    bool close() noexcept;

private:
    int descriptor_ = -1;
};

} // namespace Platform
