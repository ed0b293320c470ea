/*
 * Turns one DocumentInfo into the two forms a PDF carries it in: entries of the document
 * information dictionary and an XMP packet of RDF/XML. Text values go through textString, which
 * picks PDFDocEncoding or UTF-16 for each value. Dates are time_t seconds written in UTC, and zero
 * means absent in both forms. Empty strings leave out their key or element. fillInfoDictionary and
 * xmpPacket read the same values, so calling both after each change keeps the two forms in
 * agreement.
 */
#include "DocumentMetadata.h"

#include "keelson/PDFDictionary.h"
#include "keelson/PDFString.h"

#include <unicode/unistr.h>

#include <vector>

namespace Keelson::detail {
namespace {

// Formats with gmtime_r, so the text does not depend on the local time zone; for four-digit years
// the two formats used here need 17 and 20 characters, which fit the 32-byte buffer with its
// terminator.
std::string utcText(std::time_t time, const char* format) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

void element(std::string& xml, const char* name, const std::string& value) {
    // An empty value writes nothing, so absent fields leave no empty elements behind.
    if (value.empty())
        return;
    xml.append("   <").append(name).append(">").append(xmlEscaped(value));
    xml.append("</").append(name).append(">\n");
}

// An element holding one item in an RDF container (Alt, Seq or Bag).
void listElement(std::string& xml, const char* name, const char* container,
                 const std::string& value) {
    if (value.empty())
        return;
    // Only Alt items carry the x-default language tag; Seq and Bag items are plain. Example: the
    // title Report gives <dc:title><rdf:Alt><rdf:li
    // xml:lang="x-default">Report</rdf:li></rdf:Alt></dc:title>.
    const bool alternative = std::string(container) == "Alt";
    xml.append("   <").append(name).append("><rdf:").append(container).append("><rdf:li");
    if (alternative)
        xml.append(" xml:lang=\"x-default\"");
    xml.append(">").append(xmlEscaped(value)).append("</rdf:li></rdf:");
    xml.append(container).append("></").append(name).append(">\n");
}

} // namespace

PDFString* textString(const std::string& utf8) {
    // Any control character or any byte of 0x7F and above fails this test, whether char is signed
    // or not, so every UTF-8 multibyte text takes the UTF-16 path.
    bool plain = true;
    for (char c : utf8)
        plain = plain && c >= 0x20 && c < 0x7F;
    if (plain)
        return new PDFString(utf8, PDFString::Encoding::PDFDoc);
    // UnicodeString holds UTF-16 code units, so characters outside the Basic Multilingual Plane
    // already arrive as surrogate pairs and go out as two units. Example: é becomes the bytes FE
    // FF 00 E9.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    std::string bytes = "\xFE\xFF";
    for (int32_t i = 0; i < text.length(); ++i) {
        bytes.push_back(static_cast<char>(text.charAt(i) >> 8));
        bytes.push_back(static_cast<char>(text.charAt(i) & 0xFF));
    }
    auto* string = new PDFString(std::move(bytes), PDFString::Encoding::UnicodeBigEndian);
    string->putStringType(true);
    return string;
}

std::string pdfDate(std::time_t time) {
    return utcText(time, "D:%Y%m%d%H%M%SZ");
}

std::string xmpDate(std::time_t time) {
    return utcText(time, "%Y-%m-%dT%H:%M:%SZ");
}

void fillInfoDictionary(PDFDictionary& info, const DocumentInfo& values) {
    // Keys are copied out first because removing entries while walking entries() would disturb the
    // walk; the dictionary ends up holding only the non-empty values given here.
    std::vector<PDFName> keys;
    for (const auto& entry : info.entries())
        keys.push_back(entry.first);
    for (const auto& key : keys)
        info.removeKey(key);
    const std::pair<const char*, const std::string*> texts[] = {
        {"/Title", &values.title},     {"/Author", &values.author},
        {"/Subject", &values.subject}, {"/Keywords", &values.keywords},
        {"/Creator", &values.creator}, {"/Producer", &values.producer},
    };
    for (const auto& [key, text] : texts) {
        if (!text->empty())
            info.setObject(key, textString(*text));
    }
    // A zero time stands for no date, so a date of exactly the epoch cannot be stored.
    if (values.creationDate != 0)
        info.setObject("/CreationDate",
                       new PDFString(pdfDate(values.creationDate), PDFString::Encoding::PDFDoc));
    if (values.modificationDate != 0)
        info.setObject("/ModDate", new PDFString(pdfDate(values.modificationDate),
                                                 PDFString::Encoding::PDFDoc));
}

std::string xmpPacket(const DocumentInfo& values) {
    std::string xml = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                      "  <rdf:Description rdf:about=\"\"\n"
                      "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                      "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                      "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                      "   <dc:format>application/pdf</dc:format>\n";
    // Title and subject become language alternatives, the author an ordered list and the language
    // an unordered set; keywords, producer and creator tool are plain elements.
    listElement(xml, "dc:title", "Alt", values.title);
    listElement(xml, "dc:creator", "Seq", values.author);
    listElement(xml, "dc:description", "Alt", values.subject);
    listElement(xml, "dc:language", "Bag", values.language);
    element(xml, "pdf:Keywords", values.keywords);
    element(xml, "pdf:Producer", values.producer);
    element(xml, "xmp:CreatorTool", values.creator);
    if (values.creationDate != 0)
        element(xml, "xmp:CreateDate", xmpDate(values.creationDate));
    // The modification time serves as both the modify date and the metadata date.
    if (values.modificationDate != 0) {
        element(xml, "xmp:ModifyDate", xmpDate(values.modificationDate));
        element(xml, "xmp:MetadataDate", xmpDate(values.modificationDate));
    }
    xml += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return xml;
}

} // namespace Keelson::detail
