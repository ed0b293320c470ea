#include "PDFFileWriter.h"

#include "NumberText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <unistd.h>
#include <utility>

namespace Keelson::detail {

namespace {

// Passes bytes on to another stream buffer and counts them: the byte offsets of the objects
// for the cross-reference table, whatever kind of stream the document is written to.
class CountingBuf : public std::streambuf {
public:
    explicit CountingBuf(std::streambuf* target) : target_(target) {}
    std::size_t count() const { return count_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)),
                                     traits_type::eof()))
            return traits_type::eof();
        ++count_;
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const std::streamsize written = target_->sputn(s, n);
        if (written > 0)
            count_ += static_cast<std::size_t>(written);
        return written;
    }
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
    std::size_t count_ = 0;
};

// Owns a file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Writes to a file descriptor through a buffer.
class DescriptorBuf : public std::streambuf {
public:
    explicit DescriptorBuf(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    int sync() override {
        const char* data = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return -1;
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return 0;
    }

private:
    int fd_;
    char buffer_[1 << 16];
};

std::string randomLetters(std::random_device& random, int count) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (int i = 0; i < count; ++i)
        text.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    return text;
}

std::string padded(std::size_t value, std::size_t width) {
    std::string text = integerText(static_cast<long>(value));
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

} // namespace

void writePDF(std::ostream& out, const std::vector<PDFSmartPtr<PDFIndirect>>& objects,
              const PDFIndirect& root) {
    if (!out.rdbuf())
        throw std::runtime_error("Could not write the PDF document: no stream to write to.");
    CountingBuf counter(out.rdbuf());
    std::ostream pdf(&counter);

    // The comment of four bytes above 127 marks the file as binary for transfer programs.
    pdf << "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    offsets.reserve(objects.size());
    for (const auto& object : objects) {
        offsets.push_back(counter.count());
        object->writeDefinition(pdf);
    }

    const std::size_t xrefOffset = counter.count();
    const std::string size = integerText(static_cast<long>(objects.size() + 1));
    pdf << "xref\n0 " << size << "\n0000000000 65535 f\r\n";
    for (std::size_t offset : offsets)
        pdf << padded(offset, 10) << " 00000 n\r\n";
    pdf << "trailer\n<< /Size " << size << " /Root ";
    root.writeTo(pdf);
    pdf << " >>\nstartxref\n" << integerText(static_cast<long>(xrefOffset)) << "\n%%EOF\n";
    pdf.flush();
    if (!pdf || !out.flush())
        throw std::runtime_error("Could not write the PDF document: the output stream failed.");
}

void writePDFFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
    const auto fail = [&path](const std::string& why) {
        throw std::runtime_error("Cannot write the PDF file \"" + path + "\": " + why);
    };
    if (path.empty())
        fail("no file name given.");
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        fail("no file name given.");

    // Every name is taken relative to the folder, and the temporary name is short, so every
    // path whose own length fits can be written.
    const FileDescriptor folderFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0)
        fail(std::strerror(errno));
    std::random_device random;
    std::string temporary;
    FileDescriptor file(-1);
    for (int attempt = 0; file.get() < 0; ++attempt) {
        temporary = ".keelson-" + randomLetters(random, 6) + ".part";
        file = FileDescriptor(::openat(folderFd.get(), temporary.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.get() < 0 && (errno != EEXIST || attempt > 100))
            fail(std::strerror(errno));
    }

    try {
        DescriptorBuf buffer(file.get());
        std::ostream out(&buffer);
        write(out);
        out.flush();
        if (!out || ::fsync(file.get()) != 0 || ::close(file.release()) != 0)
            fail("the file could not be completed.");
        if (::renameat(folderFd.get(), temporary.c_str(), folderFd.get(), name.c_str()) != 0)
            fail(std::strerror(errno));
    } catch (...) {
        ::unlinkat(folderFd.get(), temporary.c_str(), 0);
        throw;
    }
}

} // namespace Keelson::detail
