// Starts "/bin/sleep 60" as a ChildProcess, writes its pid into the file named by argv[1] and
// waits to be killed: the test kills this program and watches what becomes of the sleeper.
#include <platform/process.h>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    Platform::ChildProcess child = Platform::ChildProcess::spawn(
        "/bin/sleep", {"sleep", "60"}, Platform::EnvironmentBlock::fromProcess());
    if (!child.isStarted())
        return 1;
    const std::string pidFile = std::string(argv[1]) + ".tmp";
    std::FILE* file = std::fopen(pidFile.c_str(), "w");
    std::fprintf(file, "%d\n", static_cast<int>(child.pid()));
    std::fclose(file);
    std::rename(pidFile.c_str(), argv[1]);
    while (true)
        ::pause();
}
