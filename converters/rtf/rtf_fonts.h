#pragma once

#include "rtf_document.h"
#include "rtf_text.h"

#include <string>

namespace Rtf {

// The font table: the Japanese faces under the names a Japanese Word installation has, then
// the Latin faces.
std::string fontTable(TextEscaper& escaper);

// Numbers of the faces in the font table.
int fontNumber(JapaneseFace face);
int fontNumber(LatinFace face);

} // namespace Rtf
