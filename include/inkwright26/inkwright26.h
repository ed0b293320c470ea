#pragma once

// Inkwright26: PDF page content streams over the keelson object model.
#include "inkwright26/ByteBuffer.h"
#include "inkwright26/ContentState.h"
#include "inkwright26/PDFContentByte.h"
#include "inkwright26/PDFContents.h"
#include "keelson/keelson.h"
