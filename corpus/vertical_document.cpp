/*
 * Builds a two-page PDF of vertical Japanese text and records each sentence, in reading order, as
 * the page's ground truth. The first page places glyphs one at a time through VerticalWriter. It
 * keeps a column index and a y position, starting at the right margin and moving left, column by
 * column. The second page, from drawVerticalFontPage, sets whole column strings with a vertical
 * font. drawVerticalDocument finishes the first page before adding the second, then saves.
 */
#include "canvas.h"
#include "corpus.h"
#include "vertical_font.h"

#include <unicode/unistr.h>

namespace Corpus {
namespace {

constexpr float kWidth = 595.28f;
constexpr float kHeight = 841.89f;
constexpr float kSize = 12;
// Points between baselines down a column and between column centres across it.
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
        // Offsets each ASCII digit from the full-width zero, so 12 becomes two full-width digits.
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
        // moveIndex32 steps by code point, so a surrogate pair is drawn as one character.
        for (int32_t i = 0; i < text.length();) {
            const int32_t next = text.moveIndex32(i, 1);
            std::string character;
            icu::UnicodeString(text, i, next - i).toUTF8String(character);
            // Breaks before a baseline would drop below kBottom: starting at 771.89 with pitch 13,
            // 53 characters fit (the 53rd sits at 82.89, a 54th would land at 69.89).
            if (m_y - kCharacterPitch < kBottom) {
                newColumn();
            }
            m_y -= kCharacterPitch;
            // Column 0 is centred on 535.28, column 1 on 513.28 and so on; half the glyph width is
            // taken off to centre it.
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

const std::vector<std::string>& verticalFontBodies() {
    static const std::vector<std::string> bodies = {
        "縦書き用の書体では文字を送る向きそのものが下向きになる。",
        "一つの文字列が一行として上から下へ並べられる。",
        "行の終わりで次の文字列が左の行の先頭から始まる。",
        "読み取る側は書体の向きから縦書きであることを知る。",
        "この頁の文もすべて右の行から順に読むのが正しい。",
        "最後の文まで順番どおりに取り出せれば合格である。",
    };
    return bodies;
}

// A page set with a vertical font: each column one string, advancing downwards.
void drawVerticalFontPage(Keelson::PDFDocument& document, CorpusFonts& fonts,
                          TruthDocument& truth) {
    PageCanvas canvas(document, fonts, truth, Keelson::Rectangle(0, 0, kWidth, kHeight),
                      "vertical");
    auto vertical = std::make_shared<Keelson::FontDetails>(
        &document,
        std::make_shared<VerticalJapaneseFont>(Keelson::BaseFont::createFont("HeiseiMin-W3")));
    Keelson::Font font({vertical}, kSize);
    // Characters per column on this page: (771.89 - 70) / 12 truncates to 58.
    const int perColumn = static_cast<int>((kTop - kBottom) / kSize);

    std::vector<std::string> columns;
    const std::string title = "縦書き用の書体";
    canvas.truth().sentences.push_back(title);
    columns.push_back(title);
    // The empty string holds a place that the drawing loop skips while still advancing c, leaving
    // a blank column after the title.
    columns.push_back("");
    icu::UnicodeString paragraph;
    const std::vector<std::string>& bodies = verticalFontBodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const std::string sentence = "【" + fullWidthNumber(i + 1) + "】" + bodies[i];
        canvas.truth().sentences.push_back(sentence);
        paragraph.append(icu::UnicodeString::fromUTF8(sentence));
        // Every third sentence and the last one close a paragraph, which is cut into pieces of
        // perColumn UTF-16 units, so each paragraph starts a fresh column.
        if (i % 3 == 2 || i + 1 == bodies.size()) {
            for (int32_t start = 0; start < paragraph.length(); start += perColumn) {
                std::string column;
                icu::UnicodeString(paragraph, start, perColumn).toUTF8String(column);
                columns.push_back(column);
            }
            paragraph.remove();
        }
    }

    Keelson::PDFContents& page = canvas.contents();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].empty()) {
            continue;
        }
        page.beginText();
        page.setFont(&font);
        // Each string starts at the top margin on its column's x, and the vertical font carries
        // the glyphs downward from there.
        page.setTextMatrix(kRight - kColumnPitch * static_cast<float>(c), kTop);
        page.showText(icu::UnicodeString::fromUTF8(columns[c]));
        page.endText();
    }
    canvas.finish();
}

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
    // Two steps leave one blank column between the title and the first sentence.
    writer.newColumn();
    writer.newColumn();
    const std::vector<std::string>& bodies = verticalBodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const std::string sentence = "【" + fullWidthNumber(i + 1) + "】" + bodies[i];
        canvas.truth().sentences.push_back(sentence);
        // i = 4 starts a new column, splitting the eight sentences into two paragraphs of four.
        if (i % 4 == 0 && i > 0) {
            writer.newColumn(); // a new paragraph starts a new column
        }
        writer.write(sentence);
    }
    canvas.finish();
    // Added after the first page is finished, with the same document, fonts and truth, so its
    // sentences follow the first page's.
    drawVerticalFontPage(document, fonts, truth);
    document.save(pdfPath);
    return truth;
}

} // namespace Corpus
