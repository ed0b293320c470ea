#pragma once

// Qt's own texts (standard buttons, the folder chooser, edit menus) in the user's language:
// the Qt translations installed for the locale, Japanese when no locale is set or Qt has no
// translation for it.

#include <QString>

namespace fwqt {

// Installs the translators on the application; returns the language loaded ("ja", ...), or
// an empty text when none was found.
QString InstallQtTranslations();

} // namespace fwqt
