/*
 * Draws a one-page, two-column article and returns its ground truth: the title, then each numbered
 * sentence in reading order. The sentences are grouped into paragraphs of three. Each paragraph is
 * wrapped to the column width with wrapText, and the wrapped lines are split evenly between a left
 * and a right column. Sentences enter the truth as they are composed, before layout, so the truth
 * keeps reading order however the lines fall across the columns.
 */
#include "canvas.h"
#include "corpus.h"

#include <algorithm>

namespace Corpus {
namespace {

constexpr float kWidth = 595.28f;
constexpr float kHeight = 841.89f;
constexpr float kMargin = 50;
constexpr float kGutter = 22;
constexpr float kSize = 10;
constexpr float kLeading = 16;
constexpr float kIndent = 10;
// Each run of this many consecutive sentences forms one paragraph, so 24 sentences give 8
// paragraphs; a final run may be shorter when the count does not divide evenly.
constexpr int kSentencesPerParagraph = 3;

const std::vector<std::string>& articleBodies() {
    static const std::vector<std::string> bodies = {
        "PDFは印刷した紙と同じ見た目を保つために作られた形式である。",
        "そのため文字は位置だけを持ち、段落や表の構造は残らない。",
        "変換ソフトは文字の位置から行と段落を組み立て直す必要がある。",
        "二段組の記事では左の段を読み終えてから右の段へ進む。",
        "段をまたいで行を読むと文の意味が通らなくなる。",
        "表の罫線は線の集まりとして描かれているにすぎない。",
        "罫線の交点からセルの範囲を求めると表の形が復元できる。",
        "罫線のない表では文字の揃い方から列を推定する。",
        "結合したセルは複数の列や行にまたがる一つの範囲として扱う。",
        "金額の列にある数字は文字ではなく数値として表計算に渡したい。",
        "三角の記号や括弧で示した負の数も正しく読み取る必要がある。",
        "全角の数字も半角の数字と同じ値として扱うのが望ましい。",
        "縦書きの文書は上から下へ、右の行から左の行へ読む。",
        "太字のない書体では同じ文字を少しずらして二度描くことがある。",
        "二度描かれた文字は一文字として取り出さなければならない。",
        "回転したページは見た目の向きに合わせて読み取る。",
        "横向きの用紙は横向きのまま出力するのが自然である。",
        "図形の線や塗りつぶしは線画として別に扱う。",
        "変換の品質は正解の分かっている文書で測ることができる。",
        "セルの正答率と読み順の正答率がその主な指標となる。",
        "速度も利用者にとって大切な性能の一つである。",
        "同じ文書で他のソフトと比べると長所と短所が見えてくる。",
        "測定の手順を記録しておけば誰でも結果を確かめられる。",
        "こうした積み重ねが変換ソフトの信頼につながっていく。",
    };
    return bodies;
}

// One wrapped line of the article. paragraphStart marks a paragraph's first line, which is drawn
// kIndent further right to match the room wrapText took off that line.
struct Line {
    std::string text;
    bool paragraphStart = false;
};

} // namespace

TruthDocument drawArticleDocument(const std::string& pdfPath) {
    Keelson::PDFDocument document;
    CorpusFonts fonts(document);
    TruthDocument truth;
    truth.file = fileNameOf(pdfPath);
    PageCanvas canvas(document, fonts, truth, Keelson::Rectangle(0, 0, kWidth, kHeight), "article");

    const std::string title = "文書変換の品質を測る";
    canvas.text(kMargin, kHeight - 80, 18, title, Face::Gothic, true);
    canvas.truth().sentences.push_back(title);

    // (595.28 - 2 * 50 - 22) / 2 = 236.64 points for each column.
    const float columnWidth = (kWidth - 2 * kMargin - kGutter) / 2;
    std::vector<Line> lines;
    const std::vector<std::string>& bodies = articleBodies();
    for (std::size_t first = 0; first < bodies.size(); first += kSentencesPerParagraph) {
        std::string paragraph;
        const std::size_t last = std::min(bodies.size(), first + kSentencesPerParagraph);
        for (std::size_t i = first; i < last; ++i) {
            // Prefixes the 1-based number, so the fourth sentence starts with 【4】. The truth
            // records this numbered form, exactly as drawn.
            const std::string sentence = "【" + std::to_string(i + 1) + "】" + bodies[i];
            canvas.truth().sentences.push_back(sentence);
            paragraph += sentence;
        }
        bool start = true;
        // Only a paragraph's first line starts as true, and wrapText narrows only that first line
        // by kIndent.
        for (const std::string& text : wrapText(canvas, paragraph, kSize, columnWidth, kIndent)) {
            lines.push_back(Line{text, start});
            start = false;
        }
    }

    // Balanced columns: the first half of the lines on the left, the rest on the right.
    const std::size_t leftCount = (lines.size() + 1) / 2;
    // leftCount rounds up, so 25 lines put 13 on the left and 12 on the right. Both columns start
    // at this baseline, 721.89.
    const float top = kHeight - 120;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool left = i < leftCount;
        // Right-column rows restart at 0, so each column steps down kLeading per row from the same
        // top.
        const std::size_t row = left ? i : i - leftCount;
        const float x = (left ? kMargin : kMargin + columnWidth + kGutter) +
                        (lines[i].paragraphStart ? kIndent : 0);
        canvas.text(x, top - kLeading * static_cast<float>(row), kSize, lines[i].text,
                    Face::Mincho);
    }
    // finish writes the recorded drawing into the page, so it has to come before save.
    canvas.finish();
    document.save(pdfPath);
    return truth;
}

} // namespace Corpus
