// Saves a long folder history so that a test can kill it in the middle of the save.
// Usage: frontend_history_saver COUNT PREFIX STARTED_FILE

#include "app/DropverterApp.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const int count = std::stoi(argv[1]);
    std::vector<std::string> history;
    for (int i = 0; i < count; ++i)
        history.push_back(std::string(argv[2]) + std::to_string(i) + "/");
    if (std::FILE* started = std::fopen(argv[3], "w"))
        std::fclose(started);
    CDropverterApp app;
    return app.SaveFolderHistory(history) ? 0 : 1;
}
