// dropverter-sample OUTPUT.pdf: writes the sample PDF shipped with Dropverter, a one-page
// Japanese quotation drawn with Inkwright26, so that a new installation has something to
// convert. Its Japanese font is embedded (the glyphs used), so it looks the same on any
// machine.

#include <inkwright26/inkwright26.h>
#include <keelson/Font.h>
#include <keelson/FontDetails.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace Keelson;

namespace {

// Page width and height in PDF points; kLeft is both the left and the right margin.
constexpr float kWidth = 595.28f;
constexpr float kHeight = 841.89f;
constexpr float kLeft = 60;

// Each string gets its own text object and its own Font with the Latin details first and the
// Japanese second, so showText splits it into runs by which font has each character.
void Text(PDFContents& page, const std::shared_ptr<FontDetails>& latin,
          const std::shared_ptr<FontDetails>& japanese, float size, float x, float y,
          const char* text) {
    Font font({latin, japanese}, size);
    page.beginText();
    page.setFont(&font);
    page.setTextMatrix(x, y);
    page.showText(icu::UnicodeString::fromUTF8(text));
    page.endText();
}

struct Row {
    const char* item;
    const char* quantity;
    const char* price;
};

void WriteSample(const std::string& path) {
    PDFDocument document;
    document.setCompression(PDFDocument::DEFAULT_COMPRESSION);
    auto latin = FontDetails::create(&document, "Helvetica");
    // JAPANESE_FONT_FILE comes from the build.
    auto gothic = FontDetails::createFromFile(&document, JAPANESE_FONT_FILE);
    PDFPage* page = document.createPage(Rectangle(0, 0, kWidth, kHeight));
    // getPageCount() right after createPage() is the number of the new page.
    PDFContents contents(&document, document.getPageCount(), page->getRectangle());

    Text(contents, latin, gothic, 22, kLeft, kHeight - 90, "御見積書");
    Text(contents, latin, gothic, 11, kLeft, kHeight - 130, "株式会社テッサライン 御中");
    Text(contents, latin, gothic, 10, kLeft, kHeight - 150,
         "下記のとおり御見積申し上げます。ご検討のほどよろしくお願いいたします。");
    Text(contents, latin, gothic, 10, kLeft, kHeight - 166,
         "Quotation No. 2026-0412  /  Date: 2026-04-12");

    // The first row is the header, shaded below; the last is the total, with an empty quantity.
    const std::vector<Row> rows = {{"品名", "数量", "金額（円）"},
                                   {"PDF変換ライセンス", "10", "120,000"},
                                   {"導入サポート", "1", "30,000"},
                                   {"保守（1年間）", "1", "24,000"},
                                   {"合計", "", "174,000"}};
    const float rowHeight = 24;
    // Column edges in points: 60, 320, 400 and 535.28, so each row box is 475.28 wide.
    const float columns[] = {kLeft, kLeft + 260, kLeft + 340, kWidth - kLeft};
    float top = kHeight - 200;
    contents.setLineWidth(0.75f);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // y is the row's top edge: row 0 spans 641.89 down to 617.89, and its text baseline sits
        // 16 points below the top.
        const float y = top - rowHeight * static_cast<float>(i);
        if (i == 0) {
            // The band is filled before the row's border is stroked, so the border lies on top of
            // it.
            contents.setRGBColorFill(225, 232, 245);
            contents.rectangle(columns[0], y - rowHeight, columns[3] - columns[0], rowHeight);
            contents.fill();
            // Back to black so the header text and later rows are not tinted.
            contents.resetRGBColorFill();
        }
        contents.rectangle(columns[0], y - rowHeight, columns[3] - columns[0], rowHeight);
        contents.stroke();
        Text(contents, latin, gothic, 10, columns[0] + 6, y - 16, rows[i].item);
        Text(contents, latin, gothic, 10, columns[1] + 6, y - 16, rows[i].quantity);
        Text(contents, latin, gothic, 10, columns[2] + 6, y - 16, rows[i].price);
    }
    // Only the two inner dividers are drawn here; the outer edges come from each row's rectangle.
    // They run down 5 × 24 points, from 641.89 to 521.89.
    for (int c = 1; c < 3; ++c) {
        contents.moveTo(columns[c], top);
        contents.lineTo(columns[c], top - rowHeight * static_cast<float>(rows.size()));
        contents.stroke();
    }
    Text(contents, latin, gothic, 9, kLeft, 80,
         "この文書は Inkwright26 で作成したサンプルです。Textorra3 D&D "
         "にドロップして変換できます。");
    // The content must be written out to the page before the document is saved.
    contents.outputContents();
    document.save(path);
}

} // namespace

int main(int argc, char** argv) {
    // Exit status 2 for wrong usage, 1 when writing fails, 0 on success.
    if (argc != 2) {
        std::cerr << "usage: dropverter-sample OUTPUT.pdf\n";
        return 2;
    }
    try {
        WriteSample(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "dropverter-sample: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
