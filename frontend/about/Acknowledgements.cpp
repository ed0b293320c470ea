#include "about/VersionDialog.h"

#include <array>

namespace {

constexpr std::string_view kIncludes = "This product includes softwares developed by:";

// Ten groups separated by one empty line each; every group says what its component's licence
// asks of an acknowledgement.
constexpr std::array<std::string_view, 49> kLines = {
    // JPEG (libjpeg-turbo, used through qpdf)
    "libjpeg-turbo: Copyright (C) the libjpeg-turbo Project and its contributors.",
    "This software is based in part on the work of the Independent JPEG Group.",
    "Licensed under the IJG License and the Modified (3-clause) BSD License.",
    "",
    // Qt
    "Qt 6: Copyright (C) The Qt Company Ltd. and other contributors.",
    "Used under the GNU Lesser General Public License, version 3 (LGPL-3.0).",
    "Qt is linked as shared libraries, which you may replace with modified versions.",
    "Qt sources are available at https://download.qt.io/.",
    "",
    // zlib
    "zlib: Copyright (C) 1995-2024 Jean-loup Gailly and Mark Adler.",
    "Used under the zlib License.",
    "https://zlib.net/",
    "",
    // Poppler
    "Poppler: Copyright (C) the Poppler developers.",
    "Based on Xpdf, Copyright (C) 1996-2011 Glyph & Cog, LLC.",
    "Licensed under the GNU General Public License, version 2 or later (GPL-2.0+).",
    "The converter programs that use Poppler are covered by the same licence;",
    "their complete source code is available from Tessaline on request.",
    "https://poppler.freedesktop.org/",
    "",
    // ICU
    kIncludes,
    "ICU - International Components for Unicode.",
    "Copyright (C) 2016 and later Unicode, Inc. and others.",
    "Used under the Unicode License v3; see https://www.unicode.org/copyright.html",
    "",
    // SQLite
    kIncludes,
    "SQLite, by D. Richard Hipp and the SQLite developers.",
    "SQLite is in the public domain; it is acknowledged here with thanks.",
    "",
    // qpdf
    kIncludes,
    "qpdf: Copyright (C) 2005-2024 Jay Berkenbilt and contributors.",
    "Licensed under the Apache License, Version 2.0 (http://www.apache.org/licenses/).",
    "",
    // FreeType
    kIncludes,
    "The FreeType Project (www.freetype.org), used through Poppler.",
    "Portions of this software are copyright (C) 2024 The FreeType Project",
    "(www.freetype.org). All rights reserved.",
    "Used under the FreeType License (FTL).",
    "FreeType is provided \"as is\", without warranty of any kind;",
    "its authors are not liable for any damages arising from its use.",
    "",
    // Boost
    kIncludes,
    "Boost C++ Libraries, header-only parts.",
    "Copyright (C) the Boost authors and contributors.",
    "Distributed under the Boost Software License, Version 1.0.",
    "See https://www.boost.org/LICENSE_1_0.txt",
    "",
    // GoogleTest
    "This product is tested with GoogleTest, Copyright 2008 Google Inc.",
    "GoogleTest is used under the BSD 3-Clause License and is not part of the product.",
};

} // namespace

std::span<const std::string_view> CVersionDialog::Acknowledgements() {
    return kLines;
}
