// dropconv's JSON output: strings from file names that are bytes, and one object per job.

#include "FileResults.h"
#include "JsonOutput.h"

#include <gtest/gtest.h>

namespace {

using Dropconv::JsonString;

TEST(DropconvJsonTest, StringsAreEscapedAndInvalidUtf8BytesBecomeLoneSurrogates) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string json;
    };
    // The "\xe3" "a" pair is split into two literals because a hex escape takes every hex digit
    // after it, and "\xe3a" would be one escape.
    const std::vector<Case> cases = {
        {"plain", "/tmp/a b.pdf", R"("/tmp/a b.pdf")"},
        {"quote and backslash", "say \"hi\"\\", R"("say \"hi\"\\")"},
        {"control characters", std::string("a\nb\tc\x01\x1f\x7f", 8),
         "\"a\\nb\\tc\\u0001\\u001f\x7f\""},
        {"Japanese stays UTF-8", "報告書.pdf", "\"報告書.pdf\""},
        {"four-byte sequence", "\xf0\x9f\x93\x84", "\"\xf0\x9f\x93\x84\""},
        {"Latin-1 byte", "caf\xe9.pdf", R"("caf\udce9.pdf")"},
        {"CP932 name", "\x95\xf1\x8d\x90.pdf", R"("\udc95\udcf1\udc8d\udc90.pdf")"},
        {"overlong slash", "\xc0\xaf", R"("\udcc0\udcaf")"},
        {"encoded surrogate", "\xed\xa0\x80", R"("\udced\udca0\udc80")"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},
        {"cut sequence at the end", "a\xe3\x81", R"("a\udce3\udc81")"},
        {"lead byte followed by ASCII",
         "\xe3"
         "a",
         R"("\udce3a")"},
        {"empty", "", R"("")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JsonString(c.bytes), c.json);
    }
}

// Keys come in a fixed order, and an empty outputPath or reason is written as null. Seconds get
// three decimals, so 1.25 becomes 1.250 and 0 becomes 0.000.
TEST(DropconvJsonTest, AJobIsOneObjectWithNullsForWhatItLacks) {
    CConvertJob converted;
    converted.sourcePath = "/in/a.pdf";
    converted.outputPath = "/out/a.txt";
    converted.result = JobResult{JobOutcome::Converted, 0, "", 1.25};
    EXPECT_EQ(Dropconv::JobJson(converted),
              R"({"source":"/in/a.pdf","output":"/out/a.txt","outcome":"converted",)"
              R"("reason":null,"status":0,"seconds":1.250})");

    CConvertJob refused;
    refused.sourcePath = "/in/x";
    refused.result = JobResult{JobOutcome::Refused, 0, "the output folder does not exist: /o/", 0};
    EXPECT_EQ(Dropconv::JobJson(refused),
              R"({"source":"/in/x","output":null,"outcome":"refused",)"
              R"("reason":"the output folder does not exist: /o/","status":0,"seconds":0.000})");
}

// Builds a job with only its source, outcome and reason set; output path, status and seconds keep
// their defaults.
CConvertJob Job(const std::string& source, JobOutcome outcome, std::string reason = {}) {
    CConvertJob job;
    job.sourcePath = source;
    job.result.outcome = outcome;
    job.result.reason = std::move(reason);
    return job;
}

// Results line up with the given files even where a file repeats: the two jobs for /a.pdf fill its
// first and second places in turn, and the refusals fill the other names.
TEST(DropconvJsonTest, ResultsFollowTheOrderGivenAlsoForRepeatedFiles) {
    const std::vector<std::string> files = {"/a.pdf", "/n.txt", "/a.pdf", "/m.txt", "/b.pdf"};
    const std::vector<CConvertJob> jobs = {Job("/a.pdf", JobOutcome::Converted),
                                           Job("/a.pdf", JobOutcome::Error, "second"),
                                           Job("/b.pdf", JobOutcome::Converted)};
    const std::vector<CConvertJob> refusals = {Job("/n.txt", JobOutcome::Refused, "not a PDF"),
                                               Job("/m.txt", JobOutcome::Refused, "not a PDF")};
    const auto results = Dropconv::ResultsInGivenOrder(files, jobs, refusals);
    ASSERT_EQ(results.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(results[i].sourcePath, files[i]);
    EXPECT_EQ(results[0].result.outcome, JobOutcome::Converted);
    EXPECT_EQ(results[2].result.reason, "second");
    EXPECT_EQ(results[3].result.outcome, JobOutcome::Refused);
    // ExitCodeOf is 1 when any result did not convert and also for an empty list, and 0 when every
    // result converted.
    EXPECT_EQ(Dropconv::ExitCodeOf(results), 1);
    EXPECT_EQ(Dropconv::ExitCodeOf({jobs[0], jobs[2]}), 0);
    EXPECT_EQ(Dropconv::ExitCodeOf({}), 1);

    // A file the window never took is still reported.
    const auto untaken = Dropconv::ResultsInGivenOrder({"/z.pdf"}, {}, {});
    ASSERT_EQ(untaken.size(), 1u);
    EXPECT_EQ(untaken[0].result.outcome, JobOutcome::Refused);
    EXPECT_FALSE(untaken[0].result.reason.empty());
}

} // namespace
