/*
 * Builds the --json lines. JsonString walks the bytes and asks ValidSequenceLength whether valid
 * UTF-8 starts there. JobJson joins a job's fields through JsonString, and StringOrNull turns
 * empty texts into null.
 */
#include "JsonOutput.h"

#include <cstdio>

namespace Dropconv {

namespace {

// The length of the valid UTF-8 sequence at the start of bytes, 0 when there is none: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t ValidSequenceLength(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    // Leads 0x80 to 0xc1 and 0xf5 to 0xff start no sequence. low and high narrow only the second
    // byte's range, which is where overlong forms, surrogates and values above U+10FFFF are
    // caught.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0; // overlong
        if (lead == 0xed)
            high = 0x9f; // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90; // overlong
        if (lead == 0xf4)
            high = 0x8f; // above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off at the end of the bytes is invalid, so its lead byte is escaped alone.
    if (bytes.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return length;
}

std::string Escaped(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", value);
    return text;
}

std::string JsonNumber(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

std::string StringOrNull(const std::string& text) {
    return text.empty() ? std::string("null") : JsonString(text);
}

} // namespace

std::string JsonString(std::string_view bytes) {
    std::string json = "\"";
    while (!bytes.empty()) {
        const std::size_t length = ValidSequenceLength(bytes);
        if (length == 0) {
            json += Escaped(0xdc00u + static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
            continue;
        }
        const char c = bytes.front();
        // Multibyte sequences pass unchanged; only single bytes need JSON escaping.
        if (length > 1)
            json.append(bytes.substr(0, length));
        else if (c == '"')
            json += "\\\"";
        else if (c == '\\')
            json += "\\\\";
        else if (c == '\n')
            json += "\\n";
        else if (c == '\t')
            json += "\\t";
        else if (c == '\r')
            json += "\\r";
        else if (static_cast<unsigned char>(c) < 0x20)
            json += Escaped(static_cast<unsigned char>(c));
        else
            json += c;
        bytes.remove_prefix(length);
    }
    return json + "\"";
}

std::string JobJson(const CConvertJob& job) {
    const JobResult& result = job.result;
    return "{\"source\":" + JsonString(job.sourcePath) +
           ",\"output\":" + StringOrNull(job.outputPath) +
           ",\"outcome\":" + JsonString(OutcomeName(result.outcome)) +
           ",\"reason\":" + StringOrNull(result.reason) +
           ",\"status\":" + std::to_string(result.exitCode) +
           ",\"seconds\":" + JsonNumber(result.seconds) + "}";
}

} // namespace Dropconv
