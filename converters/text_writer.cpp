#include "document_writer.h"
#include "text_encoder.h"

namespace Converter {
namespace {

class TextWriter : public DocumentWriter {
public:
    explicit TextWriter(TextEncoding encoding) : m_encoder(encoding) {}

    std::string begin() override { return m_encoder.byteOrderMark(); }

    std::string page(const PageText& text, int index) override {
        icu::UnicodeString out;
        if (index > 0) {
            out.append(u"\r\n");
        }
        for (const icu::UnicodeString& line : text.lines) {
            out.append(line).append(u"\r\n");
        }
        return m_encoder.encode(out);
    }

    std::string end() override { return {}; }

private:
    TextEncoder m_encoder;
};

} // namespace

std::unique_ptr<DocumentWriter> makeTextWriter(TextEncoding encoding) {
    return std::make_unique<TextWriter>(encoding);
}

} // namespace Converter
