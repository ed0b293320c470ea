#pragma once

// A small window of our own that shows an installed help page when the desktop has no
// browser to open it with.

#include <QUrl>

class QWidget;

namespace fwqt {

// Shows the local HTML page in a viewer window (not modal, deleted when closed); false when
// the URL is not a readable local HTML file.
bool ShowHelpPage(const QUrl& page, QWidget* owner);

} // namespace fwqt
