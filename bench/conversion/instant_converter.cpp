// A converter that ends at once, for measuring the front end's own cost per file. It appends
// the moment it started (steady clock, nanoseconds) to $BENCH_CONVERTER_LOG and exits with 0;
// a source whose name contains "sleep" waits until it is killed instead.

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* log = std::getenv("BENCH_CONVERTER_LOG")) {
        const std::string line =
            std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + " " +
            std::to_string(getpid()) + "\n";
        const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const ssize_t written = write(fd, line.data(), line.size());
            (void)written;
            close(fd);
        }
    }
    if (argc > 2 && std::strstr(argv[2], "sleep") != nullptr)
        pause();
    return 0;
}
