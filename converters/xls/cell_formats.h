#pragma once

#include "workbook.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Converter::Xls {

// Cell format (XF) indexes: 0-14 are style formats, 15 the default cell format, and the
// workbook's cell styles follow in the order of its StyleTable.
inline constexpr std::uint16_t kDefaultCellXf = 15;
inline constexpr std::uint16_t kFirstCellXf = 16;

// Appends the FONT, FORMAT, XF, STYLE and PALETTE records that give the cell styles their look.
void appendCellFormats(std::string& out, const std::vector<CellStyle>& styles);

} // namespace Converter::Xls
