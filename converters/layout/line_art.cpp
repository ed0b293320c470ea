/*
 * Turns the painted paths that no kept table claimed into line-art shapes, one per subpath of at
 * least two points. A white, unstroked fill whose box covers at least 90% of the page is dropped
 * as the paper. Every other subpath is sorted into a kind: a line, an axis-parallel rectangle
 * whose corners are rebuilt from its bounds, or otherwise a polyline. A polyline is closed when
 * its subpath is closed or its path is filled.
 */
#include "line_art.h"

#include <algorithm>
#include <cmath>

namespace Layout {
namespace {

// Reads front(), so the points must not be empty; lineArtOf only passes subpaths of two or more
// points.
Rect boundsOf(const std::vector<Point>& points) {
    Rect box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// Each of the four sides, including the one from the last corner back to the first, may move along
// one axis only. A side whose x and y both change by more than half a point is a slant:
// (0,0),(10,0.3),(10,5),(0,5) still passes.
bool isAxisRectangle(const Subpath& sub) {
    if (sub.points.size() != 4) {
        return false;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const Point& a = sub.points[k];
        const Point& b = sub.points[(k + 1) % 4];
        if (std::abs(a.x - b.x) > 0.5 && std::abs(a.y - b.y) > 0.5) {
            return false;
        }
    }
    return true;
}

bool isPaper(const PagePath& path, const Rect& bounds, double width, double height) {
    // A channel counts as white above 245. On a 600×800 page the box must reach 432000 square
    // points to be the paper.
    const bool white =
        path.fill && path.fill->red > 245 && path.fill->green > 245 && path.fill->blue > 245;
    return white && !path.stroke && bounds.width() * bounds.height() >= 0.9 * width * height;
}

} // namespace

std::vector<Shape> lineArtOf(const std::vector<PagePath>& paths, const std::vector<bool>& consumed,
                             double pageWidth, double pageHeight) {
    std::vector<Shape> shapes;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        if (consumed[p]) {
            continue;
        }
        const PagePath& path = paths[p];
        for (const Subpath& sub : path.subpaths) {
            if (sub.points.size() < 2) {
                continue;
            }
            Shape shape;
            shape.points = sub.points;
            shape.bounds = boundsOf(sub.points);
            shape.stroke = path.stroke;
            shape.fill = path.fill;
            shape.strokeWidth = path.stroke ? path.strokeWidth : 0;
            if (isPaper(path, shape.bounds, pageWidth, pageHeight)) {
                continue;
            }
            // A filled two-point subpath skips this branch, and four points are needed for a
            // rectangle, so it becomes a closed polyline.
            if (sub.points.size() == 2 && !path.fill) {
                shape.kind = ShapeKind::Line;
            } else if (isAxisRectangle(sub) && (sub.closed || path.fill)) {
                shape.kind = ShapeKind::Rectangle;
                shape.closed = true;
                const Rect& b = shape.bounds;
                // The corners go clockwise from top-left because y grows downward. Rebuilding them
                // from the bounds squares off sides that lean by up to half a point.
                shape.points = {
                    {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
            } else {
                shape.kind = ShapeKind::Polyline;
                shape.closed = sub.closed || path.fill.has_value();
            }
            shapes.push_back(std::move(shape));
        }
    }
    return shapes;
}

} // namespace Layout
