#include "about/VersionDialog.h"

#include <array>

namespace {

constexpr std::string_view kIncludes = "This product includes softwares developed by:";

// Ten groups separated by one empty line each: the libraries the converters' PDF reading
// (Poppler) brings along, then the product's own licences. Every group says what its
// component's licence asks of an acknowledgement.
constexpr std::array<std::string_view, 49> kLines = {
    // JPEG
    "libjpeg-turbo: Copyright (C) the libjpeg-turbo Project and its contributors.",
    "This software is based in part on the work of the Independent JPEG Group.",
    "Licensed under the IJG License and the Modified (3-clause) BSD License.",
    "",
    // TIFF
    "LibTIFF: Copyright (C) 1988-1997 Sam Leffler",
    "Copyright (C) 1991-1997 Silicon Graphics, Inc.",
    "Used under the LibTIFF license; the names of Sam Leffler and Silicon Graphics",
    "are not used to endorse this product.",
    "",
    // zlib
    "zlib: Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler.",
    "Used under the zlib License.",
    "https://zlib.net/",
    "",
    // PNG
    "libpng: Copyright (C) 1995-2022 The PNG Reference Library Authors.",
    "Copyright (C) 2018-2022 Cosmin Truta.",
    "Copyright (C) 1998-2018 Glenn Randers-Pehrson.",
    "Copyright (C) 1996-1997 Andreas Dilger.",
    "Copyright (C) 1995-1996 Guy Eric Schalnat, Group 42, Inc.",
    "Used under the PNG Reference Library License version 2.",
    "",
    // ICU
    kIncludes,
    "ICU - International Components for Unicode.",
    "Copyright (C) 2016 and later Unicode, Inc. and others.",
    "Used under the Unicode License v3; see https://www.unicode.org/copyright.html",
    "",
    // FreeType
    kIncludes,
    "Portions of this software are copyright (C) The FreeType Project (www.freetype.org).",
    "All rights reserved. Used under the FreeType License (FTL).",
    "",
    // Little CMS
    kIncludes,
    "Little CMS: Copyright (C) 1998-2023 Marti Maria Saguer.",
    "Used under the MIT License.",
    "",
    // JPEG 2000 (OpenJPEG is what the converters' PDF reading uses)
    kIncludes,
    "OpenJPEG, a JPEG 2000 codec:",
    "Copyright (C) 2002-2014 Universite catholique de Louvain (UCL), Belgium.",
    "Copyright (C) 2002-2014 Professor Benoit Macq.",
    "Copyright (C) 2003-2014 Antonin Descampe and the OpenJPEG contributors.",
    "Used under the BSD 2-Clause License.",
    "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS \"AS IS\", WITHOUT WARRANTY.",
    "",
    // Boost Software License 1.0
    kIncludes,
    "Boost C++ Libraries, header-only parts (used by the product's PDF writing library).",
    "Copyright (C) the Boost authors and contributors.",
    "Distributed under the Boost Software License, Version 1.0.",
    "See https://www.boost.org/LICENSE_1_0.txt",
    "",
    // Document filters and the window
    "PDF reading: Poppler (GPL-2.0-or-later; converter sources on request) and qpdf (Apache-2.0).",
    "Window: Qt 6 (LGPL-3.0, replaceable shared libraries). Settings: SQLite (public domain).",
};

} // namespace

std::span<const std::string_view> CVersionDialog::Acknowledgements() {
    return kLines;
}
