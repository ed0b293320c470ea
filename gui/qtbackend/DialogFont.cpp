/*
 * Picks the font a dialog template asks for, or a Japanese UI font in its place, and derives the
 * dialog's base units from it. Dialog units become pixels through those base units, rounding to
 * the nearest pixel.
 */
#include "qtbackend/DialogFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace fwqt {

QString JapaneseUiFamily() {
    // The static lambda runs once, so the font database is queried only on the first call; a font
    // installed later is not seen.
    static const QString family = [] {
        const QStringList preferred = {
            "IPAPGothic",   "IPA Pゴシック", "Noto Sans CJK JP", "Noto Sans JP", "VL PGothic",
            "TakaoPGothic", "IPAGothic",     "IPAゴシック",      "VL Gothic",    "TakaoGothic",
        };
        const QStringList installed = QFontDatabase::families();
        for (const QString& name : preferred) {
            if (installed.contains(name, Qt::CaseInsensitive)) {
                return name;
            }
        }
        return QString();
    }();
    return family;
}

QFont DialogFont(const std::string& fontName, int points) {
    QFont font;
    const QString requested = QString::fromStdString(fontName);
    // The requested family is used only when it is non-empty and listed exactly by the font
    // database; otherwise the first installed Japanese family, and if there is none, Qt's default
    // family.
    if (!requested.isEmpty() && QFontDatabase::families().contains(requested)) {
        font.setFamily(requested);
    } else if (const QString japanese = JapaneseUiFamily(); !japanese.isEmpty()) {
        font.setFamily(japanese);
    }
    // A zero or negative size falls back to 9 points.
    font.setPointSize(points > 0 ? points : 9);
    return font;
}

BaseUnits MeasureBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    BaseUnits base;
    // The 52 letters' width over 26 is twice the average width, so adding 1 and halving rounds the
    // average to nearest: 312 px gives (12+1)/2 = 6, 338 px gives (13+1)/2 = 7.
    base.x = std::max(1, (letters / 26 + 1) / 2);
    base.y = std::max(1, metrics.height());
    return base;
}

int DialogUnitsToPixelsX(int units, const BaseUnits& base) {
    // Adding half the divisor rounds: 10 units at base.x 6 give (60+2)/4 = 15 pixels.
    return (units * base.x + 2) / 4;
}

int DialogUnitsToPixelsY(int units, const BaseUnits& base) {
    return (units * base.y + 4) / 8;
}

// Each edge converts on its own, so controls that share an edge in dialog units share it in
// pixels: x 1 and width 10 at base.x 6 give left 2, right 17, width 15.
QRect DialogUnitsToPixels(const fw::DuRect& rect, const BaseUnits& base) {
    const int left = DialogUnitsToPixelsX(rect.x, base);
    const int top = DialogUnitsToPixelsY(rect.y, base);
    const int right = DialogUnitsToPixelsX(rect.x + rect.width, base);
    const int bottom = DialogUnitsToPixelsY(rect.y + rect.height, base);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace fwqt
