/*
 * Checks AtomicOutputFile in both of its kinds, Unnamed and Named, by creating a writer for a
 * target path, writing to it and then either committing or dropping it. The target must change
 * only at commit and must then hold exactly the written bytes. A dropped writer must leave the old
 * target and no other entry in the folder. Failures must name the target, a replaced file must
 * keep its permission bits, and names at NAME_MAX and paths near PATH_MAX must work. The entries
 * helper gives the sorted folder listing that the checks compare against.
 */
#include "TempDir.h"
#include "atomic_output.h"

#include <platform/partial_output.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include <sys/stat.h>

using namespace Converter;
using namespace TestSupport;

namespace {

using Kind = AtomicOutputFile::Kind;

// Sorted so that listings compare as whole vectors whatever order the directory iterator yields;
// the iterator never yields "." or "..".
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicOutputTest, CommitPutsTheCompleteFileInPlace) {
    for (const Kind kind : {Kind::Unnamed, Kind::Named}) {
        SCOPED_TRACE(kind == Kind::Unnamed ? "unnamed" : "named");
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(existing ? "replacing a file" : "a new file");
            TempDir dir;
            const std::string target = dir.file("out.txt");
            if (existing) {
                // The old content is longer than "new text", so the exact comparison after commit
                // would fail if the target were overwritten in place without being truncated.
                writeFile(target, "old content that is longer than the new one");
            }
            std::string error;
            auto output = AtomicOutputFile::create(target, error, kind);
            ASSERT_TRUE(output) << error;
            EXPECT_EQ(output->kind(), kind);
            ASSERT_TRUE(output->write("new ", error)) << error;
            ASSERT_TRUE(output->write("text", error)) << error;
            if (kind == Kind::Named) {
                EXPECT_TRUE(Platform::isPartialOutputName(output->temporaryName(), "out.txt"))
                    << output->temporaryName();
                EXPECT_TRUE(fileExists(dir.file(output->temporaryName())));
            } else {
                // An unnamed temporary adds no entry, so the folder holds just the old target when
                // one exists, and otherwise nothing.
                EXPECT_EQ(entries(dir.path()).size(), existing ? 1U : 0U) << "nothing named";
            }
            EXPECT_EQ(fileExists(target), existing);
            ASSERT_TRUE(output->commit(error)) << error;
            EXPECT_EQ(readFile(target), "new text");
            // Destroying the writer after a successful commit must neither remove the committed
            // target nor leave its temporary behind.
            output.reset();
            EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.txt"});
        }
    }
}

TEST(AtomicOutputTest, UncommittedFileLeavesNothingBehind) {
    for (const Kind kind : {Kind::Unnamed, Kind::Named}) {
        TempDir dir;
        const std::string target = dir.file("out.txt");
        writeFile(target, "previous");
        std::string error;
        {
            // The writer is destroyed at the end of this block without a commit, so the old target
            // must stay as it was and no temporary may remain.
            auto output = AtomicOutputFile::create(target, error, kind);
            ASSERT_TRUE(output) << error;
            ASSERT_TRUE(output->write("partial", error));
        }
        EXPECT_EQ(readFile(target), "previous");
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.txt"});
    }
}

TEST(AtomicOutputTest, FailuresNameTheTarget) {
    for (const Kind kind : {Kind::Unnamed, Kind::Named}) {
        TempDir dir;
        std::string error;
        const std::string missing = dir.file("no-folder/out.txt");
        // A target in a folder that does not exist already fails at create.
        EXPECT_FALSE(AtomicOutputFile::create(missing, error, kind));
        EXPECT_NE(error.find(missing), std::string::npos) << error;

        std::filesystem::create_directory(dir.file("taken"));
        // A directory as the target lets create and write succeed but makes commit fail;
        // afterwards only the directory remains, so the temporary is gone too.
        auto output = AtomicOutputFile::create(dir.file("taken"), error, kind);
        ASSERT_TRUE(output) << error;
        ASSERT_TRUE(output->write("data", error));
        EXPECT_FALSE(output->commit(error));
        EXPECT_NE(error.find(dir.file("taken")), std::string::npos) << error;
        EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"taken"});
    }
}

TEST(AtomicOutputTest, ReplacingKeepsThePermissionBits) {
    for (const Kind kind : {Kind::Unnamed, Kind::Named}) {
        // 0444 makes the target read-only, yet replacing it must still succeed and keep that mode;
        // the 07777 mask also compares the set-ID and sticky bits.
        for (const mode_t mode : {0600, 0640, 0444}) {
            SCOPED_TRACE(mode);
            TempDir dir;
            const std::string target = dir.file("out.txt");
            writeFile(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), mode), 0);
            std::string error;
            auto output = AtomicOutputFile::create(target, error, kind);
            ASSERT_TRUE(output && output->write("new", error) && output->commit(error)) << error;
            struct stat info {};
            ASSERT_EQ(::stat(target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, mode);
            EXPECT_EQ(readFile(target), "new");
        }
    }
}

TEST(AtomicOutputTest, LongestNamesAndPathsFit) {
    for (const Kind kind : {Kind::Unnamed, Kind::Named}) {
        TempDir dir;
        std::string deep = dir.path();
        // Adds 250-byte folders only while one more still leaves 16 bytes to spare, so afterwards
        // the path is between PATH_MAX - 267 and PATH_MAX - 17 bytes long and deep + "/o" stays
        // below PATH_MAX.
        while (deep.size() + 1 + 250 + 16 < PATH_MAX) {
            deep += "/" + std::string(250, 'd');
            ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
        }
        // One name of exactly NAME_MAX bytes in the test folder, and one short name at the end of
        // the deep path.
        for (const std::string& target : {dir.file(std::string(NAME_MAX, 'n')), deep + "/o"}) {
            SCOPED_TRACE(target.size());
            std::string error;
            auto output = AtomicOutputFile::create(target, error, kind);
            ASSERT_TRUE(output && output->write("x", error) && output->commit(error)) << error;
            EXPECT_EQ(readFile(target), "x");
        }
    }
}

} // namespace
