#pragma once

// The folder chooser: Qt's folder dialog, whose OK accepts only a folder the request allows.

#include "framework/Backend.h"

#include <optional>
#include <string>

class QWidget;

namespace fwqt {

std::optional<std::string> ChooseFolderWithDialog(const fw::FolderRequest& request, QWidget* owner);

} // namespace fwqt
