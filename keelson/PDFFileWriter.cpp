#include "PDFFileWriter.h"

#include "NumberText.h"
#include "keelson/PDFName.h"
#include "keelson/PDFStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <unistd.h>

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

std::string padded(std::size_t value, std::size_t width) {
    std::string text = integerText(static_cast<long>(value));
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// XMP metadata is left uncompressed so that tools that do not parse PDF still find it.
bool isMetadata(const PDFStream& stream) {
    auto* type = dynamic_cast<const PDFName*>(stream.getParam()->getObject("/Type"));
    return type != nullptr && type->getName() == "/Metadata";
}

} // namespace

void writeObject(std::ostream& out, const PDFIndirect& object, int compression) {
    auto* stream = compression > 0 ? dynamic_cast<const PDFStream*>(object.getObject()) : nullptr;
    if (stream == nullptr || isMetadata(*stream)) {
        object.writeDefinition(out);
        return;
    }
    out << integerText(object.getObjectNumber()) << " 0 obj\n";
    stream->writeCompressed(out, compression);
    out << "\nendobj\n";
}

void writePDF(std::ostream& out, const std::vector<PDFSmartPtr<PDFIndirect>>& objects,
              const PDFIndirect& root, int compression, const PDFIndirect* info) {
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
        writeObject(pdf, *object, compression);
    }

    const std::size_t xrefOffset = counter.count();
    const std::string size = integerText(static_cast<long>(objects.size() + 1));
    pdf << "xref\n0 " << size << "\n0000000000 65535 f\r\n";
    for (std::size_t offset : offsets)
        pdf << padded(offset, 10) << " 00000 n\r\n";
    pdf << "trailer\n<< /Size " << size << " /Root ";
    root.writeTo(pdf);
    if (info != nullptr) {
        pdf << " /Info ";
        info->writeTo(pdf);
    }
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

    std::random_device random;
    std::string temporary;
    for (int attempt = 0; temporary.empty(); ++attempt) {
        std::string candidate = path + ".part" + std::to_string(random() % 1000000);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary = candidate;
        } else if (errno != EEXIST || attempt > 100) {
            fail(std::strerror(errno));
        }
    }

    try {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            fail("the file cannot be opened.");
        write(file);
        file.close();
        if (!file)
            fail("the file could not be completed.");
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            fail(std::strerror(errno));
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
}

} // namespace Keelson::detail
