#pragma once

// keelson: the PDF object model and document writer.
#include "keelson/Color.h"
#include "keelson/PDFArray.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFIndirect.h"
#include "keelson/PDFMemStream.h"
#include "keelson/PDFName.h"
#include "keelson/PDFObject.h"
#include "keelson/PDFPage.h"
#include "keelson/PDFRCObject.h"
#include "keelson/PDFSmartPtr.h"
#include "keelson/PDFStream.h"
#include "keelson/PDFString.h"
#include "keelson/PageResources.h"
#include "keelson/Rectangle.h"
