/*
 * Checks the parts that make up a converter launch: the quoted command text and the argument
 * vector that matches it, the nine-field Excel form, and the name test that picks that form. It
 * also checks the variables added to the converter's environment and the mapping of a raw exit
 * status to one result code.
 */
#include "launcher/ConverterCommandLine.h"
#include "launcher/ConverterExitCode.h"

#include <gtest/gtest.h>

namespace {

using namespace ConverterCommand;

TEST(ConverterCommandLineTest, FourFieldsQuotedAndSeparatedByOneBlank) {
    const CommandLine line =
        BuildCommandLine("/opt/my conv/Outdoc.exe", "/home/u/a b.pdf", "/home/u/a b.doc");
    // Every field is wrapped in double quotes, blanks or not, while the arguments hold the same
    // fields unquoted.
    EXPECT_EQ(line.text, "\"/opt/my conv/Outdoc.exe\" \"NxbbadXzbobtu_dyegrlk_dor\" "
                         "\"/home/u/a b.pdf\" \"/home/u/a b.doc\"");
    EXPECT_EQ(line.arguments,
              (std::vector<std::string>{"/opt/my conv/Outdoc.exe", "NxbbadXzbobtu_dyegrlk_dor",
                                        "/home/u/a b.pdf", "/home/u/a b.doc"}));
}

TEST(ConverterCommandLineTest, NineFieldsForTheExcelConverter) {
    const CommandLine line = BuildExcelCommandLine("/i/Outxls.exe", "/s.pdf", "/s.xls");
    // Only the 0 stays unquoted in the text, and the last field is empty, written as "".
    EXPECT_EQ(line.text, "\"/i/Outxls.exe\" \"NxbbadXzbobtu_dyegrlk_dor\" \"/s.pdf\" \"/s.xls\" "
                         "\"-1\" \"-1\" 0 \"null\" \"\"");
    EXPECT_EQ(line.arguments,
              (std::vector<std::string>{"/i/Outxls.exe", "NxbbadXzbobtu_dyegrlk_dor", "/s.pdf",
                                        "/s.xls", "-1", "-1", "0", "null", ""}));
}

TEST(ConverterCommandLineTest, ExcelConverterIsRecognisedIgnoringCase) {
    EXPECT_TRUE(IsExcelConverter("Outxls.exe"));
    EXPECT_TRUE(IsExcelConverter("OUTXLS.EXE"));
    EXPECT_TRUE(IsExcelConverter("outXls.Exe"));
    // The whole name must match, ignoring case, so a trailing blank or a missing extension fails.
    EXPECT_FALSE(IsExcelConverter("Outxls.exe "));
    EXPECT_FALSE(IsExcelConverter("Outxls"));
    EXPECT_FALSE(IsExcelConverter("Outdoc.exe"));
}

TEST(ConverterCommandLineTest, ConverterVariables) {
    Platform::EnvironmentBlock environment;
    environment.set("TMPDIR", "/inherited");
    // With no temporary folder, only the two table paths (the install folder plus base2/) are
    // added, and the inherited TMPDIR stays.
    AddConverterVariables(environment, "/opt/conv/", "");
    EXPECT_EQ(environment.get("DMC_TBLPATH"), "/opt/conv/base2/");
    EXPECT_EQ(environment.get("ZDL_DMC_TBLPATH"), "/opt/conv/base2/");
    EXPECT_EQ(environment.get("temp"), std::nullopt);
    EXPECT_EQ(environment.get("TMPDIR"), "/inherited");
    AddConverterVariables(environment, "/opt/conv/", "/tmp/_tmpAbc123");
    EXPECT_EQ(environment.get("temp"), "/tmp/_tmpAbc123");
    EXPECT_EQ(environment.get("tmp"), "/tmp/_tmpAbc123");
    EXPECT_EQ(environment.get("TMPDIR"), "/tmp/_tmpAbc123");
}

TEST(ConverterExitCodeTest, FirstSetBitInTableOrderDecides) {
    // Where several bits are set, the earlier table entry wins: 0xC gives 4, 0x808 gives 8, 0x84
    // gives 128 and 0x30 gives 16. The values 1 and 2, and bits from 0x1000 up, map to 0, as
    // 0xFFFFF003 shows.
    const std::vector<std::pair<std::uint32_t, int>> cases = {
        {0, 0},        {1, 0},          {2, 0},           {3, 0},
        {0x4, 4},      {0x8, 8},        {0xC, 4},         {0x10, 16},
        {0x20, 32},    {0x30, 16},      {0x40, 64},       {0x80, 128},
        {0x84, 128},   {0x100, 256},    {0x200, 512},     {0x400, 1024},
        {0x404, 1024}, {0x800, 2048},   {0x808, 8},       {0x820, 32},
        {0x1000, 0},   {0xFFFFF003, 0}, {0xFFFFFFFF, 16}, {0x7FFFFF00, 256},
    };
    for (const auto& [raw, result] : cases)
        EXPECT_EQ(ConverterExitCode::MapExitCode(raw), result) << std::hex << raw;
}

} // namespace
