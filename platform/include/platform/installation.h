#pragma once

// Where the installation of the running program lies. Every path is found from the program's
// own place, so an installed tree can be moved or packaged without rebuilding.

#include <string>

namespace Platform {

// The folder that holds the running program, without a trailing '/'; empty when unknown.
std::string runningProgramFolder();

// The machine-wide hive of the installation the running program belongs to, found relative to
// its bin folder (e.g. PREFIX/etc/tessaline/machine.hive).
std::string installedMachineHivePath();

// The converters' folder of that installation, ending in '/' (e.g. PREFIX/lib/dropverter/).
std::string installedConverterFolder();

} // namespace Platform
