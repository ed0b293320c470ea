#pragma once

#include "keelson/Export.h"

#include <unicode/unistr.h>

#include <memory>
#include <utility>
#include <vector>

namespace Keelson {

class FontDetails;

// A font as the caller chooses it: a size and a list of font details tried in order, so that
// text in several scripts (Latin and Japanese, say) is shown by the first font that has each
// character.
class KEELSON_EXPORT Font {
public:
    using Run = std::pair<FontDetails*, icu::UnicodeString>;

    explicit Font(float size = 10) : size_(size) {}
    // Null entries are left out.
    Font(std::vector<std::shared_ptr<FontDetails>> details, float size);

    // Appends details to the list (a null pointer is ignored).
    void addFontDetails(std::shared_ptr<FontDetails> details);
    // The first font details, or null when there are none.
    FontDetails* getFontDetail() const { return details_.empty() ? nullptr : details_[0].get(); }
    const std::vector<std::shared_ptr<FontDetails>>& getFontDetails() const { return details_; }

    float getSize() const { return size_; }
    void setSize(float size) { size_ = size; }

    // Splits the text into runs in text order, each with the font details that show it: every
    // UTF-16 code unit goes to the first font details that have it. A unit that none has stays
    // in the run in progress (the first font details at the start of the text), where it is
    // shown as a blank. Empty text, or a font without details, gives no runs.
    std::vector<Run> parseText(const icu::UnicodeString& text) const;

private:
    std::vector<std::shared_ptr<FontDetails>> details_;
    float size_;
};

} // namespace Keelson
