/*
 * Holds the output-format table and looks rows up by index, bounded by the empty-name end row.
 */
#include "conversion/ConvertFormat.h"

const ConvertFormat ConvertFormatTable[5] = {
    {"Word97-2003へ", ".doc", "Outdoc.exe"},
    {"一太郎8-2007へ", ".jtd", "Outjtd.exe"},
    {"Excel97-2003へ", ".xls", "Outxls.exe"},
    {"Textへ", ".txt", "Outtxt.exe"},
    {"", "", ""},
};

std::size_t ConvertFormatCount() {
    std::size_t count = 0;
    // The empty-name end row stops the scan, so the shown table counts 4 and index 4 finds no row.
    while (ConvertFormatTable[count].displayName[0] != '\0')
        ++count;
    return count;
}

const ConvertFormat* FindConvertFormat(int formatIndex) {
    if (formatIndex < 0 || static_cast<std::size_t>(formatIndex) >= ConvertFormatCount())
        return nullptr;
    return &ConvertFormatTable[formatIndex];
}
