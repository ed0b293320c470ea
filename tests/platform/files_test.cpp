/*
 * Exercises temp-folder creation, the TMPDIR lookup, recursive tree removal and file lookup by
 * path or wildcard against real files made under a TempDir. The removal tests pin down three
 * rules: links are removed themselves and never followed, any entry whose name begins with a dot
 * survives along with every folder on the way to it, and a missing or trailing-slash root is
 * accepted. The lookup tests fix how names, folders and links are reported and which entries a
 * wildcard matches.
 */
#include <platform/file_search.h>
#include <platform/temp_folder.h>

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace Platform;
namespace fs = std::filesystem;
using TestSupport::TempDir;
using TestSupport::writeFile;

TEST(TempFolderTest, PrivateFolderIsNewAndOwnerOnly) {
    TempDir dir;
    const std::string first = createPrivateTempFolder(dir.path());
    // The trailing separator must not change the result: it still has to yield a second, distinct
    // folder.
    const std::string second = createPrivateTempFolder(dir.path() + "/");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), fs::path(dir.path()));
    // The name must start with "_tmp" and be 10 characters long, so exactly six characters follow
    // the prefix.
    EXPECT_EQ(fs::path(first).filename().string().rfind("_tmp", 0), 0u);
    EXPECT_EQ(fs::path(first).filename().string().size(), 10u);
    struct stat info {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Masking with 0777 leaves only the permission bits, so group and others must have none at
    // all.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A parent that does not exist gives an empty string; the parent is not created.
    EXPECT_EQ(createPrivateTempFolder(dir.file("missing")), "");
}

TEST(TempFolderTest, SystemFolderComesFromTmpdir) {
    ::setenv("TMPDIR", "/var/tmp/", 1);
    // The trailing slash of TMPDIR is dropped.
    EXPECT_EQ(systemTempFolder(), "/var/tmp");
    ::setenv("TMPDIR", "relative", 1);
    // A relative TMPDIR is ignored and the fallback is /tmp, the same as when it is unset.
    EXPECT_EQ(systemTempFolder(), "/tmp");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(systemTempFolder(), "/tmp");
}

TEST(RemoveDirectoryTreeTest, RemovesEverythingWithoutDotNames) {
    TempDir dir;
    const std::string root = dir.file("_tmpABC");
    fs::create_directories(root + "/a/b/c");
    writeFile(root + "/top.txt", "x");
    writeFile(root + "/a/b/c/deep.txt", "x");
    writeFile(root + "/a/表 示.txt", "x");
    ::chmod((root + "/a/b/c/deep.txt").c_str(), 0400);
    RemoveDirectoryTree(root);
    EXPECT_FALSE(fs::exists(root));

    fs::create_directories(root + "/a");
    writeFile(root + "/a/file", "x");
    // The root given with a trailing slash is removed just the same.
    RemoveDirectoryTree(root + "/");
    EXPECT_FALSE(fs::exists(root));
}

TEST(RemoveDirectoryTreeTest, KeepsDotNamesAndTheFoldersHoldingThem) {
    TempDir dir;
    const std::string root = dir.file("tree");
    fs::create_directories(root + "/keep/inner");
    fs::create_directories(root + "/.hidden-folder");
    fs::create_directories(root + "/gone");
    writeFile(root + "/keep/inner/.dotfile", "x");
    writeFile(root + "/keep/inner/plain", "x");
    writeFile(root + "/gone/plain", "x");
    // The dot file keeps keep/inner and keep, but its plain sibling goes; gone holds no dot names
    // and so vanishes completely.
    RemoveDirectoryTree(root);
    EXPECT_TRUE(fs::exists(root + "/keep/inner/.dotfile"));
    EXPECT_FALSE(fs::exists(root + "/keep/inner/plain"));
    EXPECT_TRUE(fs::exists(root + "/.hidden-folder"));
    EXPECT_FALSE(fs::exists(root + "/gone"));
}

TEST(RemoveDirectoryTreeTest, RemovesLinksAndLeavesTheirTargets) {
    TempDir dir;
    const std::string outside = dir.file("outside");
    fs::create_directories(outside + "/sub");
    writeFile(outside + "/precious.txt", "keep");
    writeFile(outside + "/sub/also.txt", "keep");
    const std::string root = dir.file("tree");
    fs::create_directories(root);
    fs::create_directory_symlink(outside, root + "/folder-link");
    fs::create_symlink(outside + "/precious.txt", root + "/file-link");
    fs::create_symlink(dir.file("nowhere"), root + "/dangling");
    RemoveDirectoryTree(root);
    // symlink_status is used so that a dangling link left at root would still count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
    EXPECT_EQ(TestSupport::readFile(outside + "/precious.txt"), "keep");
    EXPECT_EQ(TestSupport::readFile(outside + "/sub/also.txt"), "keep");

    // A link given as the tree itself is not followed either, also when the path ends in a
    // separator (which would make the system resolve the link).
    fs::create_directory_symlink(outside, dir.file("top-link"));
    for (const char* tail : {"", "/", "//"}) {
        SCOPED_TRACE(tail);
        RemoveDirectoryTree(dir.file("top-link") + tail);
        EXPECT_EQ(TestSupport::readFile(outside + "/precious.txt"), "keep");
        EXPECT_EQ(TestSupport::readFile(outside + "/sub/also.txt"), "keep");
    }
    // A missing root must return quietly, with no error to check.
    RemoveDirectoryTree(dir.file("does-not-exist"));
}

TEST(FindFileTest, DescribesFilesFoldersAndLinks) {
    TempDir dir;
    fs::create_directories(dir.file("folder"));
    writeFile(dir.file("file.pdf"), "12345");
    fs::create_directory_symlink(dir.file("folder"), dir.file("folder-link"));

    const auto file = findFile(dir.file("file.pdf"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "file.pdf");
    EXPECT_FALSE(file->isDirectory);
    EXPECT_EQ(file->size, 5u);

    // The trailing slash does not become part of the reported name.
    const auto folder = findFile(dir.file("folder/"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->name, "folder");
    EXPECT_TRUE(folder->isDirectory);

    const auto link = findFile(dir.file("folder-link"));
    ASSERT_TRUE(link);
    // isDirectory follows the link to its target, while isSymlink still reports the link itself.
    EXPECT_TRUE(link->isDirectory);
    EXPECT_TRUE(link->isSymlink);

    EXPECT_FALSE(findFile(dir.file("missing")));
    // An empty path gives no entry.
    EXPECT_FALSE(findFile(""));
}

TEST(FindFileTest, ListsByWildcard) {
    TempDir dir;
    for (const char* name : {"b.pdf", "a.PDF", "a.pdf", "note.txt", ".hidden.pdf"})
        writeFile(dir.file(name), "x");
    fs::create_directories(dir.file("sub.pdf"));
    std::vector<std::string> names;
    // Directories match the pattern too; the slash marks them so the comparison can tell them
    // apart.
    for (const FileEntry& entry : findFiles(dir.path(), "*.pdf"))
        names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    // As in a Windows file search, "*" also matches a name that begins with a dot.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.pdf", "a.pdf", "b.pdf", "sub.pdf/"}));
    // With no pattern, all six entries are listed, the folder and the dot file included.
    EXPECT_EQ(findFiles(dir.path()).size(), 6u);
    EXPECT_TRUE(findFiles(dir.file("missing")).empty());
}

} // namespace
