// The generator of hostile documents: its compressed stream must inflate to exactly the bytes it
// claims, or the limits tests would measure nothing.
#include "hostile_pdf.h"

#include <gtest/gtest.h>

using namespace TestFixtures;

namespace {

std::string streamOf(const std::string& pdf) {
    const std::size_t start = pdf.find("stream\n") + 7;
    const std::size_t end = pdf.rfind("\nendstream");
    return pdf.substr(start, end - start);
}

TEST(HostilePdfTest, StreamInflatesToTheRepeatedContent) {
    struct Case {
        std::string prefix;
        std::string unit;
        std::size_t bytes;
        std::string suffix;
    };
    const std::vector<Case> cases = {
        {"(", "A", 10, ")"},
        {"BT (", "A", (std::size_t{3} << 20) + 17, ") Tj ET\n"}, // whole chunks and a rest
        {"", "0 0 m 1 1 l S\n", 5000000, ""},                    // a unit that does not divide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string inflated =
            inflateAll(streamOf(makeInflatingPdf(c.prefix, c.unit, c.bytes, c.suffix)));
        const std::size_t units = (c.bytes - c.prefix.size() - c.suffix.size()) / c.unit.size();
        ASSERT_EQ(inflated.size(), c.prefix.size() + units * c.unit.size() + c.suffix.size());
        EXPECT_EQ(inflated.substr(0, c.prefix.size()), c.prefix);
        EXPECT_EQ(inflated.substr(inflated.size() - c.suffix.size()), c.suffix);
        for (std::size_t at = c.prefix.size(); at + c.suffix.size() < inflated.size();
             at += c.unit.size()) {
            ASSERT_EQ(inflated.compare(at, c.unit.size(), c.unit), 0) << "at " << at;
        }
    }
}

TEST(HostilePdfTest, AGigabyteStringIsAFewMegabytesOnDisk) {
    const std::string pdf = makeHugeStringPdf(std::size_t{1} << 30);
    EXPECT_LT(pdf.size(), std::size_t{2} << 20);
    EXPECT_NE(pdf.find("/Filter /FlateDecode"), std::string::npos);
}

} // namespace
