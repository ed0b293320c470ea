// A stand-in converter that records what each launch saw: its own name, the command line, the
// command key in its environment and the password field of the stored reading options. It
// appends one line to $RECORDING_CONVERTER_LOG:
//   name<TAB>source<TAB>output<TAB>password<TAB>command key<TAB>pid<TAB>field count
// The source's file name steers it: "sleep" in it waits until killed, "exit<N>" exits with N,
// "killed" leaves a partial output file beside the output and dies of SIGKILL; otherwise it
// writes "converted <source>" into the output file and exits with 0.

#include <platform/partial_output.h>
#include <platform/registry.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string StoredPassword() {
    Platform::RegKey key;
    if (Platform::regOpenKey(Platform::HiveRoot::CurrentUser,
                             "Software\\Tessaline\\TextorraDD\\3.0\\ENGOPTION\\PD0000R",
                             Platform::RegAccess::Read, key) != Platform::RegResult::Success)
        return "<no key>";
    std::uint8_t record[328] = {};
    std::uint32_t size = sizeof record;
    if (Platform::regQueryValue(key, "ReadOption", nullptr, record, &size) !=
        Platform::RegResult::Success)
        return "<no record>";
    return std::string(reinterpret_cast<const char*>(record + 32),
                       strnlen(reinterpret_cast<const char*>(record + 32), 33));
}

void AppendLog(const std::string& line) {
    const char* log = std::getenv("RECORDING_CONVERTER_LOG");
    if (log == nullptr)
        return;
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return 16;
    const std::string self = argv[0];
    const std::string name = self.substr(self.rfind('/') + 1);
    const std::string source = argv[2];
    const std::string output = argv[3];
    const char* key = std::getenv("TXR_COMMAND_KEY");
    AppendLog(name + "\t" + source + "\t" + output + "\t" + StoredPassword() + "\t" +
              (key ? key : "") + "\t" + std::to_string(getpid()) + "\t" + std::to_string(argc) +
              "\n");

    const std::string fileName = source.substr(source.rfind('/') + 1);
    if (fileName.find("sleep") != std::string::npos) {
        for (int i = 0; i < 600; ++i)
            usleep(100000);
        return 0;
    }
    if (fileName.find("killed") != std::string::npos) {
        const std::string folder = output.substr(0, output.rfind('/') + 1);
        const std::string outputName = output.substr(output.rfind('/') + 1);
        const std::string partial = folder + Platform::partialOutputPrefix(outputName) + "a1B2c3" +
                                    Platform::kPartialOutputSuffix;
        FILE* out = std::fopen(partial.c_str(), "wb");
        if (out != nullptr) {
            std::fputs("half", out);
            std::fclose(out);
        }
        std::raise(SIGKILL);
    }
    if (const std::size_t at = fileName.find("exit"); at != std::string::npos)
        return std::atoi(fileName.c_str() + at + 4);
    FILE* out = std::fopen(output.c_str(), "wb");
    if (out == nullptr)
        return 16;
    std::fprintf(out, "converted %s\n", source.c_str());
    std::fclose(out);
    return 0;
}
