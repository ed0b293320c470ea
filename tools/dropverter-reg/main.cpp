// dropverter-reg: query, add and delete registry values of the Dropverter hives.

#include "commands.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int code = RegTool::runCommand(arguments, std::cout, std::cerr);
    std::cout.flush();
    return code;
}
