// The converter program, installed as Outdoc.exe, Outjtd.exe, Outxls.exe and Outtxt.exe.
#include "converter.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return Converter::runConverter(std::vector<std::string>(argv, argv + argc));
}
