// The descriptor owner, the wake-up event and the read of a file's first bytes.

#include <platform/file_handle.h>
#include <platform/file_start.h>
#include <platform/wake_event.h>

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using namespace Platform;
using TestSupport::TempDir;
using TestSupport::writeFile;

// F_GETFD fails on a number that names no open descriptor, so success means the descriptor is
// still open.
bool IsOpenDescriptor(int descriptor) {
    return ::fcntl(descriptor, F_GETFD) != -1;
}

// A zero timeout makes poll a check that never blocks; the result is true only if the one entry
// reports POLLIN.
bool IsReadable(int descriptor) {
    pollfd watched{descriptor, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

// The descriptor moves from first to second to third; it has to be open at the end of the block
// and closed right after it, once only third's destructor could have closed it.
TEST(FileHandleTest, ClosesOnceWhenDestroyedAndFollowsMoves) {
    const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    {
        FileHandle first(descriptor);
        FileHandle second(std::move(first));
        EXPECT_FALSE(first.isOpen());
        EXPECT_EQ(second.get(), descriptor);
        FileHandle third;
        third = std::move(second);
        EXPECT_FALSE(second.isOpen());
        EXPECT_TRUE(IsOpenDescriptor(descriptor));
    }
    EXPECT_FALSE(IsOpenDescriptor(descriptor));
}

TEST(FileHandleTest, AssigningClosesTheDescriptorHeldBeforeAndReleaseKeepsItOpen) {
    FileHandle held(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int replaced = held.get();
    // Assigning over a handle closes what it held before taking the new descriptor.
    held = FileHandle(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(IsOpenDescriptor(replaced));
    FileHandle closing(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int closed = closing.get();
    EXPECT_TRUE(closing.close());
    EXPECT_FALSE(closing.isOpen());
    EXPECT_FALSE(IsOpenDescriptor(closed));
    // Closing a handle that is already empty still reports success.
    EXPECT_TRUE(closing.close()); // nothing left to close
    // release gives back the number without closing it, so the test has to close it itself.
    const int released = held.release();
    EXPECT_FALSE(held.isOpen());
    EXPECT_TRUE(IsOpenDescriptor(released));
    ::close(released);
}

TEST(WakeEventTest, SignalMakesItReadableUntilDrained) {
    WakeEvent event;
    ASSERT_GE(event.waitHandle(), 0);
    EXPECT_FALSE(IsReadable(event.waitHandle()));
    event.signal();
    // Two signals before one drain: the checks after it show a single drain clears both.
    event.signal();
    EXPECT_TRUE(IsReadable(event.waitHandle()));
    event.drain();
    EXPECT_FALSE(IsReadable(event.waitHandle()));
    event.drain(); // nothing pending: returns at once
    EXPECT_FALSE(IsReadable(event.waitHandle()));
}

TEST(FileStartTest, KindAndFirstBytes) {
    TempDir dir;
    writeFile(dir.file("long"), "0123456789");
    writeFile(dir.file("short"), "01");
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    struct Case {
        std::string name;
        FileKind kind;
        std::string bytes;
    };
    const Case cases[] = {
        {"long", FileKind::Regular, "01234"},  {"short", FileKind::Regular, "01"},
        {"folder", FileKind::Directory, ""},   {"fifo", FileKind::Other, ""},
        {"missing", FileKind::Unopenable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a limit of 5, the 10-byte file gives its first five bytes and the 2-byte file gives
        // all it has; a folder, a FIFO or a missing file gives only a kind and no bytes.
        const FileStart start = readFileStart(dir.file(c.name), 5);
        EXPECT_EQ(start.kind, c.kind);
        EXPECT_EQ(start.bytes, c.bytes);
    }
}

} // namespace
