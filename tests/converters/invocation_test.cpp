/*
 * Tests how program names select an output format and which command lines parseInvocation accepts
 * or refuses, including the key check against the environment.
 */
#include "invocation.h"

#include <gtest/gtest.h>

using namespace Converter;

namespace {

// Used both as the key argument and as the environment value in the cases meant to pass.
const std::string kKey = "NxbbadXzbobtu_dyegrlk_dor";

// Only the last path component decides the format, case-insensitively, and it must end in ".exe".
// "/Outdoc.exe/other" fails because its last component is "other", and a name for an unsupported
// format gives nullopt.
TEST(InvocationTest, ProgramNameChoosesTheFormat) {
    struct Case {
        const char* argv0;
        std::optional<OutputFormat> format;
    };
    const std::vector<Case> cases = {
        {"/opt/app/lib/dropverter/Outdoc.exe", OutputFormat::Word},
        {"Outjtd.exe", OutputFormat::Ichitaro},
        {"./OUTXLS.EXE", OutputFormat::Excel},
        {"/a b/outtxt.exe", OutputFormat::Text},
        {"/x/Outtxt", std::nullopt},
        {"/x/Outpdf.exe", std::nullopt},
        {"/Outdoc.exe/other", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv0);
        EXPECT_EQ(formatForProgram(c.argv0), c.format);
    }
}

// The text form takes four fields and the Excel form nine. programName keeps only the last path
// component, and spaces in paths are preserved.
TEST(InvocationTest, AcceptsTheFrontEndsCommandLines) {
    std::string error;
    const auto text = parseInvocation({"/i/Outtxt.exe", kKey, "/in/a b.pdf", "/out/a b.txt"},
                                      kKey.c_str(), error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->format, OutputFormat::Text);
    EXPECT_EQ(text->programName, "Outtxt.exe");
    EXPECT_EQ(text->sourcePath, "/in/a b.pdf");
    EXPECT_EQ(text->outputPath, "/out/a b.txt");

    const auto excel = parseInvocation(
        {"/i/Outxls.exe", kKey, "/in/a.pdf", "/out/a.xls", "-1", "-1", "0", "null", ""},
        kKey.c_str(), error);
    ASSERT_TRUE(excel) << error;
    EXPECT_EQ(excel->format, OutputFormat::Excel);
    EXPECT_EQ(excel->outputPath, "/out/a.xls");
}

// The field count depends on the format: nine fields are refused for Word and eight for Excel. A
// missing environment key, mismatched keys, matching keys that are not the expected one, and empty
// paths are all refused. Each failure must also fill error.
TEST(InvocationTest, RefusesWrongFieldsAndKeys) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* environmentKey;
    };
    const std::vector<Case> cases = {
        {"no arguments", {}, kKey.c_str()},
        {"unknown name", {"conv", kKey, "a.pdf", "b.txt"}, kKey.c_str()},
        {"three fields", {"Outtxt.exe", kKey, "a.pdf"}, kKey.c_str()},
        {"nine fields for Word",
         {"Outdoc.exe", kKey, "a", "b", "-1", "-1", "0", "null", ""},
         kKey.c_str()},
        {"eight fields for Excel",
         {"Outxls.exe", kKey, "a", "b", "-1", "-1", "0", "null"},
         kKey.c_str()},
        {"key not in the environment", {"Outtxt.exe", kKey, "a.pdf", "b.txt"}, nullptr},
        {"keys differ", {"Outtxt.exe", kKey, "a.pdf", "b.txt"}, "NxbbadXzbobtu_dyegrlk_do"},
        {"equal keys, not the product key", {"Outtxt.exe", "k", "a.pdf", "b.txt"}, "k"},
        {"empty source", {"Outtxt.exe", kKey, "", "b.txt"}, kKey.c_str()},
        {"empty output", {"Outtxt.exe", kKey, "a.pdf", ""}, kKey.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(parseInvocation(c.args, c.environmentKey, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
