/*
 * Writes the drawing objects anchored in a section as RTF \shp groups. anchored dispatches on the
 * object's kind and builds a list of {\sp} name/value pairs; shape then wraps that list with the
 * position box and stacking order. shape numbers objects through m_shapes, so each call gets the
 * next z-order, and the order in which section passes the anchored objects decides which one lies
 * on top. Positions are written in twips and line widths in EMUs.
 */
#include "rtf_serializer.h"

#include <algorithm>
#include <cmath>

namespace Rtf {
namespace {

// Drawing-object shape types.
constexpr int kFreeform = 0;
constexpr int kRectangle = 1;
constexpr int kEllipse = 3;
constexpr int kLine = 20;
constexpr int kPictureFrame = 75;
constexpr int kTextBox = 202;

// Freeform path segments: the kind in the top three bits, a count in the others.
constexpr int kSegmentLineTo = 0x0000;
constexpr int kSegmentMoveTo = 0x4000;
constexpr int kSegmentClose = 0x6001;
constexpr int kSegmentEnd = 0x8000;
// The count fills the low 13 bits, so one segment entry covers at most 8191 lines; polyline splits
// longer runs across several entries.
constexpr int kSegmentMaxCount = 0x1FFF;

// Example: property("fLine", 0) gives {\sp{\sn fLine}{\sv 0}}.
std::string property(const char* name, const std::string& value) {
    return std::string("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
}

std::string property(const char* name, long value) {
    return property(name, std::to_string(value));
}

// Colours of drawing objects are 0x00BBGGRR numbers.
long colourValue(const Colour& colour) {
    // Example: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return colour.red + 256L * colour.green + 65536L * colour.blue;
}

// Horizontal, and any value the switch does not name, writes no property, which leaves the text
// flow at its default.
std::string textFlowProperty(TextFlow flow) {
    switch (flow) {
    case TextFlow::Vertical:
        return property("txflTextFlow", 1);
    case TextFlow::BottomToTop:
        return property("txflTextFlow", 2);
    case TextFlow::TopToBottom:
        return property("txflTextFlow", 3);
    case TextFlow::Horizontal:
        break;
    }
    return {};
}

// points must not be empty, because front() is read first. Example: (10,30) and (40,5) give left
// 10, top 5, width 30 and height 25.
Box boundingBox(const std::vector<Point>& points) {
    double left = points.front().x, right = left, top = points.front().y, bottom = top;
    for (const Point& point : points) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    return {left, top, right - left, bottom - top};
}

} // namespace

std::string Serializer::shape(const Box& box, bool behindText, const std::string& properties,
                              const std::string& inner) {
    // The counter is incremented before use, so ids start at 1; \shplid is offset from 1024 by the
    // same number.
    const int id = ++m_shapes;
    // \shpbxpage and \shpbypage place the box relative to the page, and the ignore flags defer to
    // posrelh and posrelv, which are set to the page as well. \shpwr3 gives no text wrapping, and
    // \shpfblwtxt selects behind or in front of the text.
    return "{\\shp{\\*\\shpinst\\shpleft" + std::to_string(twips(box.left)) + "\\shptop" +
           std::to_string(twips(box.top)) + "\\shpright" +
           std::to_string(twips(box.left + box.width)) + "\\shpbottom" +
           std::to_string(twips(box.top + box.height)) +
           "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
           "\\shpfblwtxt" +
           (behindText ? "1" : "0") + "\\shpz" + std::to_string(id) + "\\shplid" +
           std::to_string(1024 + id) + property("posrelh", 1) + property("posrelv", 1) +
           properties + inner + "}}";
}

std::string Serializer::strokeProperties(const std::optional<Stroke>& stroke) const {
    if (!stroke) {
        // Without a stroke the outline is switched off entirely.
        return property("fLine", 0);
    }
    // The width goes out in EMUs; for example, 0.5 points becomes 6350.
    return property("fLine", 1) + property("lineColor", colourValue(stroke->colour)) +
           property("lineWidth", emus(stroke->width));
}

std::string Serializer::fillProperties(const std::optional<Colour>& fill) const {
    if (!fill) {
        return property("fFilled", 0);
    }
    return property("fFilled", 1) + property("fillColor", colourValue(*fill));
}

std::string Serializer::anchored(const Anchored& object) {
    if (const auto* segment = std::get_if<Line>(&object)) {
        return line(*segment);
    }
    if (const auto* rectangle = std::get_if<Rectangle>(&object)) {
        // Rectangles, ellipses, lines and polylines are always placed behind the text; only
        // positioned pictures choose for themselves.
        return shape(rectangle->box, true,
                     property("shapeType", kRectangle) + strokeProperties(rectangle->stroke) +
                         fillProperties(rectangle->fill),
                     {});
    }
    if (const auto* ellipse = std::get_if<Ellipse>(&object)) {
        return shape(ellipse->box, true,
                     property("shapeType", kEllipse) + strokeProperties(ellipse->stroke) +
                         fillProperties(ellipse->fill),
                     {});
    }
    if (const auto* path = std::get_if<Polyline>(&object)) {
        return polyline(*path);
    }
    if (const auto* box = std::get_if<TextBox>(&object)) {
        return textBox(*box);
    }
    // An object that is none of the kinds above must be a PositionedPicture, or std::get throws.
    // Its image is embedded as a \pict group inside the pib property, and fLine 0 drops the frame.
    const auto& picture = std::get<PositionedPicture>(object);
    return shape(
        picture.box, picture.behindText,
        property("shapeType", kPictureFrame) + property("fLine", 0) +
            property("pib", pictureGroup(picture.picture, picture.box.width, picture.box.height)),
        {});
}

// A line runs from the top left to the bottom right corner of its box unless flipped.
std::string Serializer::line(const Line& line) {
    const Box box = boundingBox({line.from, line.to});
    // Example: from (0,10) to (20,0) gives dx 20 and dy -10, a negative product, so the line is
    // flipped horizontally and rises from bottom left to top right. When either difference is 0,
    // the product is 0 and the line is not flipped.
    const bool rising = (line.to.x - line.from.x) * (line.to.y - line.from.y) < 0;
    return shape(box, true,
                 property("shapeType", kLine) + property("fFlipH", rising ? 1 : 0) +
                     strokeProperties(line.stroke) + property("fFilled", 0),
                 {});
}

// A freeform shape whose vertices are twips from the top left corner of its box.
std::string Serializer::polyline(const Polyline& polyline) {
    // With fewer than two points there is nothing to draw, so no shape is written and no shape
    // number is used.
    if (polyline.points.size() < 2) {
        return {};
    }
    const Box box = boundingBox(polyline.points);
    // The vertex list starts with the point count, followed by one (x,y) pair per point in twips
    // relative to the box's top left corner.
    std::string vertices = "8;" + std::to_string(polyline.points.size());
    for (const Point& point : polyline.points) {
        vertices += ";(" + std::to_string(twips(point.x - box.left)) + "," +
                    std::to_string(twips(point.y - box.top)) + ")";
    }
    // Example: three open points give MoveTo, LineTo for 2 lines, and End, written as
    // 2;3;16384;2;32768. A closed path adds 24577 before the End. 10000 points give line counts of
    // 8191 and 1808.
    std::vector<int> segments = {kSegmentMoveTo};
    for (std::size_t remaining = polyline.points.size() - 1; remaining > 0;) {
        const auto count = std::min<std::size_t>(remaining, kSegmentMaxCount);
        segments.push_back(kSegmentLineTo | static_cast<int>(count));
        remaining -= count;
    }
    if (polyline.closed) {
        segments.push_back(kSegmentClose);
    }
    segments.push_back(kSegmentEnd);
    std::string segmentInfo = "2;" + std::to_string(segments.size());
    for (const int segment : segments) {
        segmentInfo += ';';
        segmentInfo += std::to_string(segment);
    }
    // The geometry range matches the vertex coordinates. The minimum of 1 keeps a flat path, whose
    // points all share one x or one y, from having an empty range.
    return shape(box, true,
                 property("shapeType", kFreeform) + property("geoLeft", 0) + property("geoTop", 0) +
                     property("geoRight", std::max(1L, twips(box.width))) +
                     property("geoBottom", std::max(1L, twips(box.height))) +
                     property("pVerticies", vertices) + property("pSegmentInfo", segmentInfo) +
                     strokeProperties(polyline.stroke) +
                     fillProperties(polyline.closed ? polyline.fill : std::nullopt),
                 {});
}

// A text box with no inner margins, so that its text starts exactly at the box's corner.
std::string Serializer::textBox(const TextBox& box) {
    std::string text = "{\\shptxt ";
    // Each paragraph is closed with \par. An empty box gets one empty paragraph, so the \shptxt
    // group always contains a paragraph.
    for (const Paragraph& line : box.paragraphs) {
        text += paragraph(line, false, {}) + "\\par\n";
    }
    if (box.paragraphs.empty()) {
        text += "\\pard\\plain\\par\n";
    }
    text += "}";
    // Text boxes go in front of the text and have no fill, so whatever lies behind them stays
    // visible.
    return shape(box.box, false,
                 property("shapeType", kTextBox) + strokeProperties(box.border) +
                     property("fFilled", 0) + property("dxTextLeft", 0) + property("dyTextTop", 0) +
                     property("dxTextRight", 0) + property("dyTextBottom", 0) +
                     property("fAutoTextMargin", 0) + textFlowProperty(box.flow),
                 text);
}

} // namespace Rtf
