#pragma once

// The application icon (icon resource 128): a PDF page with a folded corner and an arrow
// into a document, drawn at any size.

#include <QIcon>
#include <QPixmap>

namespace fwqt {

QPixmap DrawAppIcon(int size);
QIcon AppIcon();

} // namespace fwqt
