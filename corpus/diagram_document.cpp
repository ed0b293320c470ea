/*
 * Draws a one-page flow diagram and returns its ground truth: boxes joined by arrows, a circle, a
 * polyline and a rotated label, followed by a three-sentence caption. Only the faux-bold title and
 * the caption sentences go into the truth. The box labels, the circle's label and the rotated text
 * are drawn but not recorded. Paths go straight to the page's content stream through
 * canvas.contents(), while text goes through the canvas helpers.
 */
#include "canvas.h"
#include "corpus.h"

#include <unicode/unistr.h>

namespace Corpus {
namespace {

constexpr float kWidth = 595.28f;
constexpr float kHeight = 841.89f;

void box(PageCanvas& canvas, float x, float y, float width, float height,
         const std::string& label) {
    Keelson::PDFContents& page = canvas.contents();
    // These colours apply to the box only and are reset after it, so later paths and text go back
    // to the defaults.
    page.setRGBColorFill(235, 242, 250);
    page.setRGBColorStroke(40, 90, 160);
    page.setLineWidth(1.2f);
    page.rectangle(x, y, width, height);
    page.fillStroke();
    page.resetRGBColorFill();
    page.resetRGBColorStroke();
    const float size = 10;
    // Centres the label across the box by its measured width, with the baseline 0.35 of the font
    // size below the box's middle.
    canvas.text(x + (width - canvas.textWidth(label, size)) / 2, y + height / 2 - size * 0.35f,
                size, label);
}

// An arrow from (x1, y1) to (x2, y2) going right: a line and a filled head.
void arrowRight(PageCanvas& canvas, float x1, float y, float x2) {
    Keelson::PDFContents& page = canvas.contents();
    page.setLineWidth(1);
    page.moveTo(x1, y);
    // The shaft stops 6 points short of x2, and the head reaches back from x2 to x2 - 7, 4 points
    // above and below y, so the end of the shaft is covered by the head.
    page.lineTo(x2 - 6, y);
    page.stroke();
    page.moveTo(x2, y);
    page.lineTo(x2 - 7, y + 4);
    page.lineTo(x2 - 7, y - 4);
    page.closePath();
    page.fill();
}

} // namespace

TruthDocument drawDiagramDocument(const std::string& pdfPath) {
    Keelson::PDFDocument document;
    CorpusFonts fonts(document);
    TruthDocument truth;
    truth.file = fileNameOf(pdfPath);
    PageCanvas canvas(document, fonts, truth, Keelson::Rectangle(0, 0, kWidth, kHeight), "diagram");

    const std::string title = "変換処理の流れ";
    canvas.text(60, 780, 16, title, Face::Gothic, true);
    canvas.truth().sentences.push_back(title);

    box(canvas, 60, 640, 100, 50, "PDF文書");
    // Each arrow runs from one box's right edge to the next box's left edge at the boxes' middle
    // height, 640 + 50 / 2 = 665.
    arrowRight(canvas, 160, 665, 220);
    box(canvas, 220, 640, 120, 50, "ページ解析");
    arrowRight(canvas, 340, 665, 400);
    box(canvas, 400, 640, 120, 50, "出力ファイル");

    Keelson::PDFContents& page = canvas.contents();
    page.setRGBColorStroke(200, 60, 40);
    page.setLineWidth(2);
    page.circle(280, 540, 40);
    page.stroke();
    page.setRGBColorStroke(30, 140, 90);
    page.setLineWidth(1.5f);
    const float points[][2] = {{360, 500}, {400, 560}, {440, 520}, {480, 590}, {520, 540}};
    page.moveTo(points[0][0], points[0][1]);
    for (const auto& point : points) {
        page.lineTo(point[0], point[1]);
    }
    page.stroke();
    page.resetRGBColorStroke();
    // Turned 90 degrees about its start near the right edge of the page; it is not recorded in the
    // truth.
    canvas.rotatedText(545, 480, 10, "売上の推移（回転した見出し）", 90);
    canvas.text(248, 536, 9, "解析結果");

    const std::vector<std::string> caption = {
        "図1は文書を変換する三つの段階を示している。",
        "ページ解析は文字と線を読み取り、表と段落を組み立てる。",
        "出力ファイルは利用者が選んだ形式で書き出される。",
    };
    // Caption lines step down 18 points from 440 and are recorded in the order they are drawn.
    float y = 440;
    for (const std::string& sentence : caption) {
        canvas.text(60, y, 10, sentence, Face::Mincho);
        canvas.truth().sentences.push_back(sentence);
        y -= 18;
    }
    canvas.finish();
    document.save(pdfPath);
    return truth;
}

} // namespace Corpus
