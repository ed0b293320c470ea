// hold-instance-lock COMMAND [ARG...]: holds Dropverter's single-instance lock where the desktop
// program takes it in this environment, as an open Dropverter window would, runs the command
// and ends with its exit status. The test suite run this way shows that no test depends on
// that lock.

#include "app/DropverterApp.h"

#include <platform/named_mutex.h>

#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: hold-instance-lock COMMAND [ARG...]\n");
        return 2;
    }
    const char* name = CDropverterApp::kSingleInstanceMutexName;
    const std::string path = Platform::NamedMutex::lockFilePath(name);
    Platform::NamedMutex lock(name);
    switch (lock.state()) {
    case Platform::NamedMutex::State::Acquired:
        std::fprintf(stderr, "hold-instance-lock: holding %s\n", path.c_str());
        break;
    case Platform::NamedMutex::State::AlreadyExists:
        std::fprintf(stderr, "hold-instance-lock: %s is held by another process already\n",
                     path.c_str());
        break;
    default:
        std::fprintf(stderr, "hold-instance-lock: cannot lock %s\n", path.c_str());
        return 2;
    }
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        std::fprintf(stderr, "hold-instance-lock: cannot start %s\n", argv[1]);
        return 127;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
