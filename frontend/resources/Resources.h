#pragma once

// Dropverter's dialog templates and string table, as data (UTF-8).

#include "framework/DialogTemplate.h"
#include "resources/ResourceIds.h"

#include <span>
#include <string>
#include <string_view>

namespace res {

// The template of a dialog; throws std::out_of_range for an unknown id.
const fw::DialogTemplate& GetDialogTemplate(int dialogId);
std::span<const fw::DialogTemplate* const> AllDialogTemplates();

// A string of the string table; empty for an unknown id.
std::string_view LoadString(int stringId);

struct StringEntry {
    int id;
    std::string_view text;
};
std::span<const StringEntry> StringTable();

} // namespace res
