#include "canvas.h"
#include "corpus.h"

#include <unicode/unistr.h>

namespace Corpus {
namespace {

constexpr float kWidth = 595.28f;
constexpr float kHeight = 841.89f;
constexpr float kSize = 12;
constexpr float kCharacterPitch = 13;
constexpr float kColumnPitch = 22;
constexpr float kTop = kHeight - 70;
constexpr float kBottom = 70;
constexpr float kRight = kWidth - 60;

const std::vector<std::string>& verticalBodies() {
    static const std::vector<std::string> bodies = {
        "縦書きの文章は上から下へ読み進める。",
        "一行を読み終えたら左隣の行へ移る。",
        "新聞や小説の多くは今も縦書きで組まれている。",
        "句読点は行の右上に小さく置かれる。",
        "変換した文章でも読む順番は変わってはならない。",
        "横書きに直しても文の並びはそのまま保たれる。",
        "漢字と仮名の間に空白を入れてはならない。",
        "最後の行まで読めば一つの段落が終わる。",
    };
    return bodies;
}

std::string fullWidthNumber(std::size_t value) {
    std::string out;
    for (char digit : std::to_string(value)) {
        icu::UnicodeString wide(static_cast<UChar>(u'０' + (digit - '0')));
        wide.toUTF8String(out);
    }
    return out;
}

// Places the characters of a column one below the other, going on in the next column to the
// left at the bottom margin. Returns the index of the column it ended in.
class VerticalWriter {
public:
    explicit VerticalWriter(PageCanvas& canvas) : m_canvas(canvas) {}

    void write(const std::string& utf8, Face face = Face::Mincho) {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
        for (int32_t i = 0; i < text.length();) {
            const int32_t next = text.moveIndex32(i, 1);
            std::string character;
            icu::UnicodeString(text, i, next - i).toUTF8String(character);
            if (m_y - kCharacterPitch < kBottom) {
                newColumn();
            }
            m_y -= kCharacterPitch;
            const float x = kRight - kColumnPitch * static_cast<float>(m_column);
            const float glyphWidth = m_canvas.textWidth(character, kSize, face);
            m_canvas.text(x - glyphWidth / 2, m_y, kSize, character, face);
            i = next;
        }
    }

    void newColumn() {
        ++m_column;
        m_y = kTop;
    }

private:
    PageCanvas& m_canvas;
    int m_column = 0;
    float m_y = kTop;
};

} // namespace

TruthDocument drawVerticalDocument(const std::string& pdfPath) {
    Keelson::PDFDocument document;
    CorpusFonts fonts(document);
    TruthDocument truth;
    truth.file = fileNameOf(pdfPath);
    PageCanvas canvas(document, fonts, truth, Keelson::Rectangle(0, 0, kWidth, kHeight),
                      "vertical");
    VerticalWriter writer(canvas);

    const std::string title = "縦書きの読み方";
    writer.write(title, Face::Gothic);
    canvas.truth().sentences.push_back(title);
    writer.newColumn();
    writer.newColumn();
    const std::vector<std::string>& bodies = verticalBodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const std::string sentence = "【" + fullWidthNumber(i + 1) + "】" + bodies[i];
        canvas.truth().sentences.push_back(sentence);
        if (i % 4 == 0 && i > 0) {
            writer.newColumn(); // a new paragraph starts a new column
        }
        writer.write(sentence);
    }
    canvas.finish();
    document.save(pdfPath);
    return truth;
}

} // namespace Corpus
