#include "qtbackend/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>

namespace fwqt {
namespace {

// LC_ALL, LC_MESSAGES, LANG: the first one set decides; "C" and "POSIX" set nothing.
bool LocaleIsSet() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            const QString text = QString::fromLocal8Bit(value);
            return text != "C" && !text.startsWith("C.") && text != "POSIX";
        }
    }
    return false;
}

} // namespace

QString InstallQtTranslations() {
    const QLocale locale = LocaleIsSet() ? QLocale::system() : QLocale(QLocale::Japanese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // qt_<lang>.qm bundles qtbase's texts; a language without Qt's translations falls back to
    // Japanese, the language of the rest of the program.
    if (translator->load(locale, "qt", "_", folder) ||
        translator->load(QLocale(QLocale::Japanese), "qt", "_", folder)) {
        QCoreApplication::installTranslator(translator);
        return translator->language();
    }
    delete translator;
    return {};
}

} // namespace fwqt
