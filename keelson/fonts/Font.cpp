/*
 * Splits text into runs that each use one font from an ordered list. Each code unit goes to the
 * first font that has it. A unit that no font has stays with the run before it, or goes to the
 * first font when it comes first.
 */
#include "keelson/Font.h"

#include "keelson/BaseFont.h"
#include "keelson/FontDetails.h"

#include <utility>

namespace Keelson {
namespace {

// Earlier entries win, so the order of details works as a fallback chain.
FontDetails* firstFontWith(const std::vector<std::shared_ptr<FontDetails>>& details,
                           unsigned short unit) {
    for (const auto& candidate : details) {
        if (candidate->getBaseFont()->charExists(unit))
            return candidate.get();
    }
    return nullptr;
}

} // namespace

Font::Font(std::vector<std::shared_ptr<FontDetails>> details, float size) : size_(size) {
    for (auto& entry : details)
        addFontDetails(std::move(entry));
}

void Font::addFontDetails(std::shared_ptr<FontDetails> details) {
    // Null entries are dropped, so parseText can dereference every stored entry.
    if (details)
        details_.push_back(std::move(details));
}

std::vector<Font::Run> Font::parseText(const icu::UnicodeString& text) const {
    std::vector<Run> runs;
    if (details_.empty() || text.isEmpty())
        return runs;
    FontDetails* current = nullptr;
    int32_t runStart = 0;
    for (int32_t i = 0; i < text.length(); ++i) {
        FontDetails* owner = firstFontWith(details_, text.charAt(i));
        // If "ab" is given and no font has b, b joins the run of a instead of opening a run in the
        // first font.
        if (owner == nullptr)
            owner = current != nullptr ? current : details_[0].get();
        if (owner != current) {
            if (current != nullptr)
                runs.emplace_back(current, icu::UnicodeString(text, runStart, i - runStart));
            current = owner;
            runStart = i;
        }
    }
    // The last run is closed here, after the loop. current cannot be null because the text is
    // non-empty.
    runs.emplace_back(current, icu::UnicodeString(text, runStart, text.length() - runStart));
    return runs;
}

} // namespace Keelson
