/*
 * Creates fonts by name or from a file and measures text with them. createFont reads the metrics
 * and CMap folders from the environment. Under one mutex it then returns a cached font, or loads
 * either a standard font from its AFM file or a Japanese font from a CMap in the Adobe-Japan1
 * folder. createFontFromFile builds an embedded font that is not cached.
 */
#include "keelson/BaseFont.h"

#include "AfmReader.h"
#include "CMapReader.h"
#include "EmbeddedFont.h"
#include "JapaneseFont.h"
#include "StandardFont.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

namespace Keelson {
namespace {

// Metrics are read at run time from Debian's fonts-urw-base35 and the CMaps of poppler-data;
// the environment may point elsewhere.
std::string folderFromEnvironment(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset.
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

std::shared_ptr<const BaseFont> loadFont(const std::string& name, const std::string& afmFolder,
                                         const std::string& cmapFolder) {
    if (auto afm = StandardFont::afmFileOf(name))
        return std::make_shared<StandardFont>(name, readAfm(afmFolder + "/" + *afm));
    if (auto descriptor = JapaneseFont::descriptorOf(name)) {
        std::string path = cmapFolder + "/Adobe-Japan1/" + JapaneseFont::CMAP_NAME;
        return std::make_shared<JapaneseFont>(*descriptor, readUnicodeCMap(path));
    }
    throw std::invalid_argument("Unknown font \"" + name + "\"");
}

} // namespace

BaseFont::~BaseFont() = default;

std::shared_ptr<const BaseFont> BaseFont::createFont(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const BaseFont>> loaded;

    std::string afmFolder =
        folderFromEnvironment("KEELSON_AFM_DIR", "/usr/share/fonts/type1/urw-base35");
    std::string cmapFolder = folderFromEnvironment("KEELSON_CMAP_DIR", "/usr/share/poppler/cMap");
    // The folders are part of the key, so changing a variable loads the font anew instead of
    // reusing one read from the old folders; entries are never removed.
    std::string key = name + '\n' + afmFolder + '\n' + cmapFolder;

    // The lock is held while loading, so two first requests for one key load the font only once.
    std::lock_guard<std::mutex> lock(mutex);
    auto found = loaded.find(key);
    if (found != loaded.end())
        return found->second;
    auto font = loadFont(name, afmFolder, cmapFolder);
    loaded.emplace(key, font);
    return font;
}

std::shared_ptr<const BaseFont> BaseFont::createFontFromFile(const std::string& path,
                                                             int faceIndex) {
    return std::make_shared<EmbeddedFont>(path, faceIndex);
}

float BaseFont::getWidthPoint(const icu::UnicodeString& text, float size) const {
    long total = 0;
    for (int32_t i = 0; i < text.length(); ++i)
        total += getWidth(text.charAt(i));
    // Widths are in thousandths of the size: two characters of width 500 at size 12 give 1000 * 12
    // / 1000 = 12.
    return static_cast<float>(total) * size / 1000.0f;
}

} // namespace Keelson
