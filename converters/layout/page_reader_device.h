#pragma once

#include "page_objects.h"

#include <OutputDev.h>

namespace Layout {

// A poppler output device that records what a page draws (glyphs with font, size, colour and
// matrix; stroked and filled paths; images) instead of painting it. Display the page with it at
// 72 dpi, upside down, so device space is page_layout.h's coordinate system.
class PageReaderDevice : public OutputDev {
public:
    PageReaderDevice(PageObjects& objects, bool withImages)
        : m_objects(objects), m_withImages(withImages) {}

    bool upsideDown() override { return true; }
    bool useDrawChar() override { return true; }
    bool interpretType3Chars() override { return false; }
    bool needNonText() override { return true; }
    // Shadings and tiling patterns are claimed and skipped: drawn as fills they would become
    // thousands of tiny shapes.
    bool useTilingPatternFill() override { return true; }
    bool useShadedFills(int) override { return true; }
    bool tilingPatternFill(GfxState*, Gfx*, Catalog*, GfxTilingPattern*, const double*, int, int,
                           int, int, double, double) override {
        return true;
    }
    bool functionShadedFill(GfxState*, GfxFunctionShading*) override { return true; }
    bool axialShadedFill(GfxState*, GfxAxialShading*, double, double) override { return true; }
    bool radialShadedFill(GfxState*, GfxRadialShading*, double, double) override { return true; }
    bool gouraudTriangleShadedFill(GfxState*, GfxGouraudTriangleShading*) override { return true; }
    bool patchMeshShadedFill(GfxState*, GfxPatchMeshShading*) override { return true; }

    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode code, int nBytes, const Unicode* u, int uLen) override;
    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                   GfxImageColorMap* colorMap, bool interpolate, const int* maskColors,
                   bool inlineImg) override;
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                         GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                         int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override;
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr,
                             int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap,
                             bool maskInterpolate) override;

private:
    int styleOf(GfxState* state);
    // Marks the glyph drawn just before a blank at the pen's position.
    void noteBlank(GfxState* state, double x, double y, const std::u16string& text);
    void addPath(GfxState* state, bool stroked);
    // Records an image; true when its data was read from str.
    bool addImage(GfxState* state, Stream* str, int width, int height, GfxImageColorMap* colorMap);

    PageObjects& m_objects;
    bool m_withImages;
    // The style of the previous glyph and what it was made from, so runs of glyphs in one
    // font do not search the style list.
    const GfxFont* m_lastFont = nullptr;
    double m_lastSize = -1;
    int m_lastRender = -1;
    std::uint32_t m_lastColor = 0;
    int m_lastStyle = -1;
    // The em scale of the last font (Type 3 fonts have their own).
    const GfxFont* m_scaledFont = nullptr;
    double m_fontScale = 1;
};

} // namespace Layout
