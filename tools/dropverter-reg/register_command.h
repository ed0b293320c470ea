#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace RegTool {

// `register [--app-path DIR] [--version TEXT]`: writes "AppPath" (the converters' folder) and
// "MinorVersion" under the machine-wide "AppID" key, so that the programs of an installation
// that was moved or unpacked find it. DIR defaults to the installation this program belongs to.
int registerInstallation(const std::vector<std::string>& arguments, std::ostream& out,
                         std::ostream& err);

} // namespace RegTool
