#include "TempDir.h"
#include "atomic_output.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Converter;
using namespace TestSupport;

namespace {

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicOutputTest, TemporaryNamePattern) {
    struct Case {
        std::string target;
        std::string pattern;
    };
    const std::string longJapanese = std::string(198, 'a') + "日本"; // 日 spans bytes 198-200
    const std::vector<Case> cases = {
        {"/out/report.txt", "/out/.report.txt.XXXXXX.part"},
        {"report.txt", "./.report.txt.XXXXXX.part"},
        {"/report.txt", "/.report.txt.XXXXXX.part"},
        {"/a b/変換 後.doc", "/a b/.変換 後.doc.XXXXXX.part"},
        {"/o/" + std::string(250, 'x'), "/o/." + std::string(200, 'x') + ".XXXXXX.part"},
        {"/o/" + longJapanese, "/o/." + std::string(198, 'a') + ".XXXXXX.part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(temporaryPatternFor(c.target), c.pattern);
    }
}

TEST(AtomicOutputTest, CommitRenamesTheCompleteFile) {
    TempDir dir;
    const std::string target = dir.file("out.txt");
    writeFile(target, "old content that is longer than the new one");
    std::string error;
    auto output = AtomicOutputFile::create(target, error);
    ASSERT_TRUE(output) << error;
    const std::string temporary = output->temporaryPath();
    EXPECT_EQ(temporary.rfind(dir.file(".out.txt."), 0), 0U) << temporary;
    ASSERT_TRUE(output->write("new ", error)) << error;
    ASSERT_TRUE(output->write("text", error)) << error;
    EXPECT_EQ(readFile(target), "old content that is longer than the new one");
    ASSERT_TRUE(output->commit(error)) << error;
    EXPECT_EQ(readFile(target), "new text");
    EXPECT_FALSE(fileExists(temporary));
    output.reset();
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(AtomicOutputTest, UncommittedFileLeavesNothingBehind) {
    TempDir dir;
    const std::string target = dir.file("out.txt");
    writeFile(target, "previous");
    std::string error;
    {
        auto output = AtomicOutputFile::create(target, error);
        ASSERT_TRUE(output) << error;
        ASSERT_TRUE(output->write("partial", error));
    }
    EXPECT_EQ(readFile(target), "previous");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(AtomicOutputTest, FailuresNameTheTarget) {
    TempDir dir;
    std::string error;
    const std::string missing = dir.file("no-folder/out.txt");
    EXPECT_FALSE(AtomicOutputFile::create(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    std::filesystem::create_directory(dir.file("taken"));
    auto output = AtomicOutputFile::create(dir.file("taken"), error);
    ASSERT_TRUE(output) << error;
    ASSERT_TRUE(output->write("data", error));
    EXPECT_FALSE(output->commit(error));
    EXPECT_NE(error.find(dir.file("taken")), std::string::npos) << error;
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"taken"});
}

} // namespace
