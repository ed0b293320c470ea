/*
 * Guesses a PDF font's typeface traits from its base name. The subset prefix is removed and the
 * rest lower-cased, then substrings from fixed word lists decide whether the font is Japanese, its
 * kind, and whether it is bold and italic.
 */
#include "font_names.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace Layout {
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

template <std::size_t N>
bool containsAny(const std::string& text, const std::string_view (&needles)[N]) {
    // This is a plain substring search, so "demi" also matches "demibold" and "w6" matches any
    // name containing those two letters.
    return std::any_of(std::begin(needles), std::end(needles), [&](std::string_view needle) {
        return text.find(needle) != std::string::npos;
    });
}

// Names are compared lower-cased. Japanese families: Gothic (sans) and Mincho (serif) kinds of
// the common Windows, Mac, Adobe and free fonts; weights W6 and up read as bold.
constexpr std::string_view kJapaneseNames[] = {
    "mincho",   "gothic", "ryumin",   "heisei",        "kozmin",     "kozgo",
    "hiragino", "meiryo", "yugoth",   "yumin",         "yu goth",    "yu min",
    "ipa",      "takao",  "msmincho", "noto sans cjk", "notosanscjk"};
constexpr std::string_view kSansNames[] = {"gothic", "goth",    "kozgo",  "kakugo", "marugo",
                                           "meiryo", "arial",   "helvet", "sans",   "verdana",
                                           "tahoma", "calibri", "segoe"};
constexpr std::string_view kMonoNames[] = {"courier", "mono", "consolas", "fixed"};
constexpr std::string_view kBoldNames[] = {"bold", "black", "heavy", "semibold", "demi",
                                           "w6",   "w7",    "w8",    "w9"};
constexpr std::string_view kItalicNames[] = {"italic", "oblique"};

} // namespace

std::string withoutSubsetPrefix(const std::string& name) {
    // The prefix must be exactly six capital ASCII letters followed by '+'; the size test leaves a
    // bare "ABCDEF+" unchanged.
    if (name.size() > 7 && name[6] == '+' &&
        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return name.substr(7);
    }
    return name;
}

FontNameTraits traitsFromFontName(const std::string& name) {
    const std::string lower = lowered(withoutSubsetPrefix(name));
    FontNameTraits traits;
    // Names starting "ms-", "ms p" or "ms " count as Japanese as well as those matching the list.
    traits.japanese = containsAny(lower, kJapaneseNames) || lower.starts_with("ms-") ||
                      lower.starts_with("ms p") || lower.starts_with("ms ");
    // Monospace is tested first, so "noto sans mono" is Monospace rather than SansSerif; a name
    // matching neither list stays Serif.
    if (containsAny(lower, kMonoNames)) {
        traits.kind = FontKind::Monospace;
    } else if (containsAny(lower, kSansNames)) {
        traits.kind = FontKind::SansSerif;
    }
    // Example: "ABCDEF+KozGoPr6N-Bold" becomes "kozgopr6n-bold", which is Japanese and SansSerif
    // through "kozgo" and bold through "bold".
    traits.bold = containsAny(lower, kBoldNames);
    traits.italic = containsAny(lower, kItalicNames);
    return traits;
}

} // namespace Layout
