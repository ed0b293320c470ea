#include "Operands.h"
#include "inkwright26/PDFContentByte.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Keelson {
namespace {

constexpr float CIRCLE_FACTOR = 0.5523f;
constexpr float ROUND_CORNER_FACTOR = 0.4477f;
constexpr double FOUR_THIRDS = 1.3333333333333333;
constexpr float MAX_SEGMENT_ANGLE = 90;
// Arcs have at most 4096 segments (1024 turns); a longer extent only retraces the ellipse.
constexpr float MAX_EXTENT = 4096 * MAX_SEGMENT_ANGLE;

// An extent beyond MAX_EXTENT loses as many whole turns as it takes to fit, so the arc still
// ends where the full extent ends. Degrees become radians with the writer's own value of pi
// (3.1415), so a whole turn is a little more than 360 of them.
float withinSegmentLimit(float extent, float writersPi) {
    if (std::fabs(extent) <= MAX_EXTENT)
        return extent;
    const double turn = 360.0 * std::numbers::pi / static_cast<double>(writersPi);
    double kept = std::fmod(std::fabs(static_cast<double>(extent)), turn);
    kept += std::floor((static_cast<double>(MAX_EXTENT) - kept) / turn) * turn;
    return std::copysign(static_cast<float>(kept), extent);
}

} // namespace

void PDFContentByte::curveTo(float x1, float y1, float x2, float y2, float x3, float y3) {
    appendOperands(content, {x1, y1, x2, y2, x3, y3});
    writeOperator(" c");
}

void PDFContentByte::curveTo(float x2, float y2, float x3, float y3) {
    appendOperands(content, {x2, y2, x3, y3});
    writeOperator(" v");
}

void PDFContentByte::curveFromTo(float x1, float y1, float x3, float y3) {
    appendOperands(content, {x1, y1, x3, y3});
    writeOperator(" y");
}

void PDFContentByte::rectangle(float x, float y, float width, float height) {
    appendOperands(content, {x, y, width, height});
    writeOperator(" re");
}

void PDFContentByte::circle(float x, float y, float r) {
    const float b = CIRCLE_FACTOR;
    moveTo(x + r, y);
    curveTo(x + r, y + r * b, x + r * b, y + r, x, y + r);
    curveTo(x - r * b, y + r, x - r, y + r * b, x - r, y);
    curveTo(x - r, y - r * b, x - r * b, y - r, x, y - r);
    curveTo(x + r * b, y - r, x + r, y - r * b, x + r, y);
}

void PDFContentByte::ellipse(float x1, float y1, float x2, float y2) {
    arc(x1, y1, x2, y2, 0, 360);
}

void PDFContentByte::arc(float x1, float y1, float x2, float y2, float startAngle, float extent) {
    auto segments = bezierArc(x1, y1, x2, y2, startAngle, extent);
    if (segments.empty())
        return;
    moveTo(segments[0][0], segments[0][1]);
    for (const auto& s : segments)
        curveTo(s[2], s[3], s[4], s[5], s[6], s[7]);
}

std::vector<boost::array<float, 8>>
PDFContentByte::bezierArc(float x1, float y1, float x2, float y2, float startAngle, float extent) {
    std::vector<boost::array<float, 8>> segments;
    // An angle that is not a number, or infinite, describes no arc.
    if (!std::isfinite(startAngle) || !std::isfinite(extent))
        return segments;
    extent = withinSegmentLimit(extent, PI);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y2 > y1)
        std::swap(y1, y2);

    int count = 1;
    float segmentAngle = extent;
    if (std::fabs(extent) > MAX_SEGMENT_ANGLE) {
        count = static_cast<int>(std::ceil(std::fabs(extent) / MAX_SEGMENT_ANGLE));
        segmentAngle = extent / static_cast<float>(count);
    }

    float cx = (x1 + x2) / 2;
    float cy = (y1 + y2) / 2;
    float rx = (x2 - x1) / 2;
    float ry = (y2 - y1) / 2;
    double half = static_cast<double>(segmentAngle) * static_cast<double>(PI) / 360.0;
    // A segment of angle 0 has its control points on its (single) end point.
    double k =
        segmentAngle == 0 ? 0.0 : std::fabs(FOUR_THIRDS * (1.0 - std::cos(half)) / std::sin(half));

    segments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto a0 = static_cast<float>((static_cast<double>(i) * segmentAngle + startAngle) *
                                     static_cast<double>(PI) / 180.0);
        auto a1 = static_cast<float>((static_cast<double>(i + 1) * segmentAngle + startAngle) *
                                     static_cast<double>(PI) / 180.0);
        // Cosines and sines in double, then rounded: the float functions miss the correctly
        // rounded value for some angles.
        auto c0 = static_cast<float>(std::cos(static_cast<double>(a0)));
        auto s0 = static_cast<float>(std::sin(static_cast<double>(a0)));
        auto c1 = static_cast<float>(std::cos(static_cast<double>(a1)));
        auto s1 = static_cast<float>(std::sin(static_cast<double>(a1)));
        double sign = segmentAngle > 0 ? 1.0 : -1.0;
        segments.push_back({
            cx + rx * c0,
            cy - ry * s0,
            static_cast<float>(cx + rx * (c0 - sign * k * s0)),
            static_cast<float>(cy - ry * (s0 + sign * k * c0)),
            static_cast<float>(cx + rx * (c1 + sign * k * s1)),
            static_cast<float>(cy - ry * (s1 - sign * k * c1)),
            cx + rx * c1,
            cy - ry * s1,
        });
    }
    return segments;
}

void PDFContentByte::roundRectangle(float x, float y, float w, float h, float r) {
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    if (r < 0)
        r = -r;
    const float b = ROUND_CORNER_FACTOR;
    moveTo(x + r, y);
    lineTo(x + w - r, y);
    curveTo(x + w - r * b, y, x + w, y + r * b, x + w, y + r);
    lineTo(x + w, y + h - r);
    curveTo(x + w, y + h - r * b, x + w - r * b, y + h, x + w - r, y + h);
    lineTo(x + r, y + h);
    curveTo(x + r * b, y + h, x, y + h - r * b, x, y + h - r);
    lineTo(x, y + r);
    curveTo(x, y + r * b, x + r * b, y, x + r, y);
}

} // namespace Keelson
