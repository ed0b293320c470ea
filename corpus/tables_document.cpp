/*
 * Builds a four-page PDF of tables together with its ground truth. Each draw function opens a
 * PageCanvas for one page with its media box and the kind "tables", draws a title and fills
 * TableSpec values. It hands each spec to drawTable, then calls finish on the canvas.
 * drawTablesDocument calls them in a fixed order, quotation, merged, landscape, rotated, and saves
 * only at the end. The cells mix number forms, such as full-width digits, marked or parenthesised
 * negatives, yen signs and percentages, each paired with the value it should read as.
 */
#include "corpus.h"
#include "table_drawing.h"

namespace Corpus {
namespace {

// A4 in points; the landscape page passes these two swapped to get its box.
constexpr float kA4Width = 595.28f;
constexpr float kA4Height = 841.89f;

// A ruled quotation with a shaded, faux-bold header, then an unruled comparison below it.
void drawQuotationPage(Keelson::PDFDocument& document, CorpusFonts& fonts, TruthDocument& truth) {
    PageCanvas canvas(document, fonts, truth, Keelson::Rectangle(0, 0, kA4Width, kA4Height),
                      "tables");
    // The last argument matches the flag drawTable passes for a faux-bold header.
    canvas.text(60, 770, 20, "御見積書", Face::Gothic, true);
    canvas.text(60, 740, 10, "株式会社テッサライン 御中");

    TableSpec quotation;
    quotation.name = "quotation";
    quotation.left = 60;
    quotation.top = 710;
    // The four widths total 470 points, so the table runs from x 60 to 530.
    quotation.columnWidths = {190, 60, 110, 110};
    quotation.rowHeight = 22;
    quotation.shadedHeader = true;
    quotation.fauxBoldHeader = true;
    // Seven rows of 22 points end at 710 - 154 = 556, above the heading at 520. The two blank
    // cells in the adjustment and total rows are not merged: they are ruled but leave no truth
    // cell.
    quotation.rows = {
        {"品名", "数量", "単価", "金額（円）"},
        {"PDF変換ライセンス", number("10", 10), number("¥12,000", 12000),
         number("120,000", 120000)},
        {"導入サポート", number("1", 1), number("¥1,200", 1200), number("1,200", 1200)},
        {"保守（1年間）", number("１２", 12), number("1,234.5", 1234.5), number("14,814", 14814)},
        {"値引き", number("1", 1), number("△500", -500), number("▲500", -500)},
        {"調整", "", "", number("(500)", -500)},
        {"合計", "", "", number("135,014", 135014)},
    };
    // Throws std::logic_error if a row's length differs from the four widths.
    drawTable(canvas, quotation);

    canvas.text(60, 520, 11, "前年比較");
    TableSpec comparison;
    comparison.name = "comparison";
    // Unruled: no rectangles are stroked, and the truth table records ruled as false.
    comparison.ruled = false;
    comparison.left = 60;
    comparison.top = 505;
    comparison.columnWidths = {150, 100, 100, 100};
    comparison.rowHeight = 18;
    // Five rows of 18 points end at 505 - 90 = 415. Percentages hold fractions, so "12.5%" is
    // 0.125.
    comparison.rows = {
        {"区分", "前年", "今年", "増減率"},
        {"売上高", number("98,200", 98200), number("110,500", 110500), number("12.5%", 0.125)},
        {"営業利益", number("7,400", 7400), number("6,900", 6900), number("△6.8%", -0.068)},
        {"経常利益", number("７，１００", 7100), number("6,650", 6650), number("(6.3%)", -0.063)},
        {"従業員数", number("１２０", 120), number("１３５", 135), number("12.5%", 0.125)},
    };
    drawTable(canvas, comparison);
    canvas.finish();
}

// Merged cells: headers spanning two columns and two rows, regions spanning two rows.
void drawMergedPage(Keelson::PDFDocument& document, CorpusFonts& fonts, TruthDocument& truth) {
    PageCanvas canvas(document, fonts, truth, Keelson::Rectangle(0, 0, kA4Width, kA4Height),
                      "tables");
    canvas.text(60, 770, 14, "地区別実績（百万円）");
    TableSpec merged;
    merged.name = "regions";
    merged.left = 60;
    merged.top = 740;
    merged.columnWidths = {70, 70, 85, 70, 85, 70};
    merged.rowHeight = 22;
    merged.shadedHeader = true;
    // Cells under a merge hold empty strings, since checkSpec rejects text in a merged-over cell.
    // Row 1 is not row 0, so its sub-headers are unshaded, while the anchors from row 0 that reach
    // into it are shaded in full.
    merged.rows = {
        {"地区", "支店", "上期", "", "下期", ""},
        {"", "", "売上", "利益率", "売上", "利益率"},
        {"関東", "東京", number("1,234.5", 1234.5), number("12.5%", 0.125), number("1,310.0", 1310),
         number("13.0%", 0.13)},
        {"", "横浜", number("820.25", 820.25), number("8.75%", 0.0875), number("790", 790),
         number("△2.5%", -0.025)},
        {"関西", "大阪", number("960", 960), number("9.5%", 0.095), number("1,020", 1020),
         number("10.0%", 0.1)},
        {"", "京都", number("△500", -500), number("▲4.0%", -0.04), number("(120)", -120),
         number("1.5%", 0.015)},
        {"合計", "", number("2,514.75", 2514.75), "", number("3,000", 3000), ""},
    };
    // Each merge is {row, column, rowSpan, columnSpan}. The first two header cells span rows 0-1
    // and each half-year header spans two columns. Each region spans its two branch rows, and the
    // total label spans two columns.
    merged.merges = {{0, 0, 2, 1}, {0, 1, 2, 1}, {0, 2, 1, 2}, {0, 4, 1, 2},
                     {2, 0, 2, 1}, {4, 0, 2, 1}, {6, 0, 1, 2}};
    // Seven 22-point rows end at 740 - 154 = 586, clear of the schedule's top at 520.
    drawTable(canvas, merged);

    TableSpec schedule;
    schedule.name = "schedule";
    schedule.left = 60;
    schedule.top = 520;
    schedule.columnWidths = {90, 150, 90, 120};
    schedule.rowHeight = 22;
    schedule.rows = {
        {"工程", "内容", "担当", "工数（人日）"},
        {"設計", "画面と帳票の設計", "山田", number("12", 12)},
        {"", "データ移行の設計", "佐藤", number("8.5", 8.5)},
        {"実装", "変換機能の実装", "髙橋", number("２４", 24)},
        {"試験", "受入試験と報告書の作成", "", ""},
    };
    // The design phase spans rows 1-2 of column 0. The last row's merge over columns 2-3 has an
    // empty anchor, so it is ruled as one rectangle but records no truth cell.
    schedule.merges = {{1, 0, 2, 1}, {4, 2, 1, 2}};
    drawTable(canvas, schedule);
    canvas.finish();
}

// Built once on the first call as a function-local static; drawLandscapePage copies it into its
// spec.
const std::vector<std::vector<CellSpec>>& monthlyRows() {
    static const std::vector<std::vector<CellSpec>> rows = {
        {"品目", "4月", "5月", "6月", "7月", "8月", "9月", "合計"},
        {"用紙", number("1,200", 1200), number("1,150", 1150), number("1,320", 1320),
         number("1,080", 1080), number("990", 990), number("1,260", 1260), number("7,000", 7000)},
        {"トナー", number("４５０", 450), number("480", 480), number("△30", -30),
         number("510", 510), number("495", 495), number("525", 525), number("2,430", 2430)},
        {"保守費", number("¥3,000", 3000), number("¥3,000", 3000), number("¥3,000", 3000),
         number("¥3,000", 3000), number("¥3,000", 3000), number("¥3,000", 3000),
         number("¥18,000", 18000)},
        {"返品", number("(200)", -200), number("▲150", -150), number("0", 0), number("0", 0),
         number("(75)", -75), number("0", 0), number("(425)", -425)},
    };
    return rows;
}

// A landscape media box with a wide monthly table.
void drawLandscapePage(Keelson::PDFDocument& document, CorpusFonts& fonts, TruthDocument& truth) {
    // Swapped sides give a box 841.89 wide; the eight widths total 740, running from x 50 to 790.
    PageCanvas canvas(document, fonts, truth, Keelson::Rectangle(0, 0, kA4Height, kA4Width),
                      "tables");
    canvas.text(50, 540, 14, "月別経費（横向きの用紙）");
    TableSpec monthly;
    monthly.name = "monthly";
    monthly.left = 50;
    monthly.top = 510;
    monthly.columnWidths = {120, 85, 85, 85, 85, 85, 85, 110};
    monthly.rowHeight = 24;
    monthly.shadedHeader = true;
    monthly.rows = monthlyRows();
    drawTable(canvas, monthly);
    canvas.finish();
}

// A portrait media box shown turned by /Rotate 90, drawn upright, with an unruled table.
void drawRotatedPage(Keelson::PDFDocument& document, CorpusFonts& fonts, TruthDocument& truth) {
    // The same portrait box as the first two pages with a rotation of 90, while the title and
    // table use the same positions as the landscape page.
    PageCanvas canvas(document, fonts, truth, Keelson::Rectangle(0, 0, kA4Width, kA4Height, 90),
                      "tables");
    canvas.text(50, 540, 14, "在庫一覧（回転したページ）");
    TableSpec stock;
    stock.name = "stock";
    stock.ruled = false;
    stock.left = 50;
    stock.top = 510;
    stock.columnWidths = {110, 160, 100, 100, 110};
    stock.rowHeight = 20;
    stock.rows = {
        {"品番", "品名", "在庫数", "単価", "評価額"},
        {"A-100", "コピー用紙A4", number("1,250", 1250), number("¥450", 450),
         number("562,500", 562500)},
        {"B-220", "トナーカートリッジ", number("３６", 36), number("¥8,800", 8800),
         number("316,800", 316800)},
        {"C-305", "ファイル（青）", number("▲12", -12), number("¥120", 120),
         number("(1,440)", -1440)},
        {"D-410", "ボールペン", number("480", 480), number("¥98.5", 98.5), number("47,280", 47280)},
    };
    drawTable(canvas, stock);
    canvas.finish();
}

} // namespace

// Every page shares the document, fonts and truth; the PDF is saved only after all four pages are
// drawn, and the truth names it by its last path component.
TruthDocument drawTablesDocument(const std::string& pdfPath) {
    Keelson::PDFDocument document;
    CorpusFonts fonts(document);
    TruthDocument truth;
    truth.file = fileNameOf(pdfPath);
    drawQuotationPage(document, fonts, truth);
    drawMergedPage(document, fonts, truth);
    drawLandscapePage(document, fonts, truth);
    drawRotatedPage(document, fonts, truth);
    document.save(pdfPath);
    return truth;
}

} // namespace Corpus
