#pragma once

// The dialog font and dialog units. A template names a Windows font ("ＭＳ Ｐゴシック");
// when the system lacks it, the first installed Japanese UI font takes its place at the same
// point size. Dialog units convert with that font's base units: x·baseX/4, y·baseY/8.

#include "framework/DialogTemplate.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <string>

namespace fwqt {

// The first installed family of a list of Japanese UI fonts (proportional ones first), or
// an empty text when none is installed.
QString JapaneseUiFamily();

QFont DialogFont(const std::string& fontName, int points);

struct BaseUnits {
    int x = 6;
    int y = 12;
};

// Average width of the Latin letters (rounded up to half) and the line height of the font.
BaseUnits MeasureBaseUnits(const QFont& font);

int DialogUnitsToPixelsX(int units, const BaseUnits& base);
int DialogUnitsToPixelsY(int units, const BaseUnits& base);
QRect DialogUnitsToPixels(const fw::DuRect& rect, const BaseUnits& base);

} // namespace fwqt
