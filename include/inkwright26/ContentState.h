#pragma once

namespace Keelson {

class Font;
class FontDetails;

// The text state a content builder keeps for the operations that follow: the font and size
// for glyphs and widths, the text line position, and the spacing and scaling that widths use.
struct ContentState {
    FontDetails* fontDetails = nullptr; // not owned
    Font* font = nullptr;               // not owned
    float size = 10;
    float xTLM = 0;
    float yTLM = 0;
    float leading = 0;
    float horizontalScaling = 100; // percent
    float characterSpacing = 0;
    float wordSpacing = 0;
};

} // namespace Keelson
