#pragma once

#include "keelson/Export.h"

namespace Keelson {

// An RGB colour with a fourth (alpha) component, each on the 0 to 255 scale, or the null
// colour, which stands for "no colour" (no background, no border colour of its own).
class KEELSON_EXPORT Color {
public:
    // The null colour.
    constexpr Color() = default;
    // Components are kept as given; the content writer masks them to 8 bits when it writes them.
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : red_(red), green_(green), blue_(blue), alpha_(alpha), null_(false) {}

    constexpr int getRed() const { return red_; }
    constexpr int getGreen() const { return green_; }
    constexpr int getBlue() const { return blue_; }
    constexpr int getAlpha() const { return alpha_; }

    constexpr bool isNULL() const { return null_; }

    // Two null colours are equal; a null colour equals no other; otherwise all four components
    // must match.
    constexpr bool equals(const Color& other) const {
        if (null_ || other.null_)
            return null_ == other.null_;
        return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ &&
               alpha_ == other.alpha_;
    }
    constexpr bool operator==(const Color& other) const { return equals(other); }

    static const Color BLACK;
    static const Color WHITE;
    static const Color GRAY;
    static const Color RED;
    static const Color NULL_COLOR;

private:
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    int alpha_ = 0;
    bool null_ = true;
};

inline constexpr Color Color::BLACK{0, 0, 0};
inline constexpr Color Color::WHITE{255, 255, 255};
inline constexpr Color Color::GRAY{128, 128, 128};
inline constexpr Color Color::RED{255, 0, 0};
inline constexpr Color Color::NULL_COLOR{};

} // namespace Keelson
