// The dialog templates and the string table hold the product's texts exactly.

#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using fw::ControlKind;
using fw::DuRect;
namespace st = fw::style;

// One row of the main window's expected layout. Rows are matched to the template by index, not by
// id, so their order must follow the template's control order.
struct ExpectedControl {
    int id;
    ControlKind kind;
    std::uint32_t style; // bits that must be set
    // Compared exactly with the control's text; an empty string stands for a control that shows no
    // text of its own.
    const char* text;
    DuRect position;
};

// Walks the controls in template order and returns the first whose id matches, so with duplicate
// ids the earliest one wins. The pointer refers into the template's own control list. It is
// nullptr when no control has the id, so callers must check it before dereferencing.
const fw::ControlTemplate* Find(const fw::DialogTemplate& tmpl, int id) {
    for (const auto& control : tmpl.controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

TEST(Resources, MainWindowTemplateMatchesTheProduct) {
    // Dialog 102 is the main window. Its geometry, font and window style are checked here, and its
    // controls in the loop below.
    const fw::DialogTemplate& main = res::GetDialogTemplate(102);
    EXPECT_EQ(main.caption, "Textorra3 D&D");
    EXPECT_EQ(main.width, 351);
    EXPECT_EQ(main.height, 285);
    // The font name is compared byte for byte, so its full-width characters must match exactly.
    EXPECT_EQ(main.fontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(main.fontPoints, 9);
    // Window style is checked bit by bit: each flag only has to be set, and other bits may be
    // present.
    EXPECT_NE(main.windowStyle & fw::wstyle::AcceptFiles, 0u);
    EXPECT_NE(main.windowStyle & fw::wstyle::SysMenu, 0u);

    // Rows with id -1 are a label and a group box that carry no control id. Positions read as x,
    // y, width, height, the same way the size test reads them.
    const std::vector<ExpectedControl> expected = {
        {-1, ControlKind::Label, 0, "変換先形式(&T)", {15, 10, 45, 8}},
        {1003, ControlKind::DropDownList, st::TabStop, "", {65, 5, 78, 70}},
        {1004, ControlKind::StaticText, st::Center | st::Sunken, "", {15, 25, 320, 15}},
        {1007, ControlKind::ListBox, st::NoSelection | st::VScroll, "", {15, 50, 320, 105}},
        {-1, ControlKind::GroupBox, 0, "保存先フォルダ", {15, 170, 325, 66}},
        {1016,
         ControlKind::RadioButton,
         st::Auto | st::Group,
         "入力ファイルと同じフォルダ(&N)",
         {25, 180, 104, 10}},
        {1017, ControlKind::RadioButton, st::Auto, "フォルダを指定する(&F)", {25, 192, 81, 10}},
        {1018, ControlKind::DropDownList, 0, "", {35, 205, 245, 65}},
        {1006, ControlKind::PushButton, 0, "参照(&R)", {285, 205, 50, 14}},
        {1019,
         ControlKind::CheckBox,
         st::Auto,
         "同名ファイルが存在した時に問い合わせを行う(&C)",
         {25, 245, 158, 10}},
        {1000, ControlKind::PushButton, 0, "設定(&S)", {15, 265, 50, 14}},
        {1, ControlKind::DefPushButton, 0, "終了(&E)", {225, 265, 50, 14}},
        {57670, ControlKind::PushButton, 0, "ヘルプ(&H)", {290, 265, 50, 14}},
    };
    // ASSERT rather than EXPECT, so a count mismatch ends the test before the loop indexes past
    // either vector.
    ASSERT_EQ(main.controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each failure is labelled with the row's text. Rows with empty text give an empty label,
        // so they are found by the id in the failure message.
        SCOPED_TRACE(expected[i].text);
        const auto& control = main.controls[i];
        EXPECT_EQ(control.id, expected[i].id);
        EXPECT_EQ(control.kind, expected[i].kind);
        // Masked comparison: a row that asks for TabStop passes whether or not other bits are also
        // set, and a row with style 0 places no demand at all. Bits that must be clear need a
        // separate check, as for the list's Sorted bit below.
        EXPECT_EQ(control.style & expected[i].style, expected[i].style);
        EXPECT_EQ(control.text, expected[i].text);
        EXPECT_EQ(control.position, expected[i].position);
    }
    // The list is unsorted and the user cannot select in it.
    EXPECT_EQ(main.controls[3].style & st::Sorted, 0u);
}

struct TextCase {
    int dialog;
    // -1 selects the caption check below instead of a control lookup.
    int control; // -1: the dialog's caption
    const char* text;
};

TEST(Resources, DialogTextsMatchTheProduct) {
    // Order does not matter here: each case looks up its dialog and then its control by id.
    const std::vector<TextCase> cases = {
        {136, -1, "パスワード"},
        {136, 1027, "文書を開くパスワードを入力してください。"},
        {136, 1, "OK"},
        {136, 2, "ｷｬﾝｾﾙ"},
        {135, -1, "同名ファイルの確認"},
        {135, 1020, "上書き"},
        {135, 1021, "すべて上書き"},
        {135, 1022, "ヘルプ(&H)"},
        {135, 2, "ｷｬﾝｾﾙ"},
        {129, -1, "PDFの読み込み"},
        {129, 1001, "標準の変換(&S)"},
        {129, 1002, "レイアウト優先で変換(&L)"},
        {129, 1012, "段組を変換する"},
        {129, 1013, "表をセルに変換しない"},
        {129, 1014, "線画を出力しない"},
        {130, -1, "Textの書き出し"},
        {130, 1008, "シフトJIS"},
        {130, 1009, "UTF8"},
        {130, 1010, "UTF16"},
        {130, 1011, "UTF16(LittleEndian)"},
        {137, -1, "Wordの書き出し"},
        {137, 1036, "PDFが縦書きのとき、ワードの本文も縦書き書式に変換する(&T)"},
        {100, -1, "Textorra3 D&D のﾊﾞｰｼﾞｮﾝ情報"},
        {100, 1, "OK"},
    };
    for (const TextCase& c : cases) {
        // Labels a failure as dialog/control, e.g. "136/1027", or "136/-1" for a caption.
        SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.control));
        const fw::DialogTemplate& tmpl = res::GetDialogTemplate(c.dialog);
        // Caption cases skip Find, because -1 names the dialog itself.
        if (c.control == -1) {
            EXPECT_EQ(tmpl.caption, c.text);
            continue;
        }
        const fw::ControlTemplate* control = Find(tmpl, c.control);
        // A missing control ends the whole test here, so the cases after it are not checked in
        // that run.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text, c.text);
    }
}

TEST(Resources, MultiLineNotesKeepTheirLines) {
    const auto& sameName = res::GetDialogTemplate(135);
    // The first control of dialog 135 must hold all three lines, separated by '\n' exactly as the
    // dialog shows them.
    EXPECT_EQ(sameName.controls.front().text,
              "保存先に同名ファイルがあります。\n"
              "上書きする場合は「上書き」ボタンをクリックしてください。\n"
              "別名で保存する場合は、以下のエディットボックスでファイル名を変更してください。");
    const auto& read = res::GetDialogTemplate(129);
    std::vector<std::string_view> notes;
    for (const auto& control : read.controls) {
        // Only controls with id IDC_STATIC are gathered, in template order. The expected list
        // therefore fixes both the notes' texts and their order, and a note given any other id
        // would be missing from it.
        if (control.id == fw::IDC_STATIC) {
            notes.push_back(control.text);
        }
    }
    EXPECT_EQ(
        notes,
        (std::vector<std::string_view>{
            "※段組みのレイアウトを変換先で再現します。\n通常はこちらを選択してください。",
            "※PDFで表と線画が混在して使用されていた場合、画像として変換します。",
            "※文字が主体のPDFで、矢印線など不要な線画を出力したくない場合に選択してください。",
            "※既定の変換では、変換先でレイアウトが崩れてしまう場合に選択してください。\n"
            "選択すると、文字の配置などが正確に再現されますが、変換先でテキストボックスを使用"
            "するため編集がしにくくなります。",
            "※ すべて、Word・一太郎への変換時に有効です。"}));
}

struct SizeCase {
    int dialog;
    int width;
    int height;
};

TEST(Resources, DialogSizesAndControlsInsideThem) {
    // One entry per dialog id. The assertion below requires the number of templates to equal the
    // number of entries, so no dialog goes unchecked.
    const std::vector<SizeCase> cases = {{100, 237, 189}, {102, 351, 285}, {129, 319, 215},
                                         {130, 203, 115}, {135, 289, 93},  {136, 249, 93},
                                         {137, 320, 260}};
    ASSERT_EQ(res::AllDialogTemplates().size(), cases.size());
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.dialog);
        const auto& tmpl = res::GetDialogTemplate(c.dialog);
        EXPECT_EQ(tmpl.width, c.width);
        EXPECT_EQ(tmpl.height, c.height);
        // Ids must be unique within one dialog. IDC_STATIC is exempt because many labels share it.
        // insert().second is false when the id was already present.
        std::set<int> ids;
        for (const auto& control : tmpl.controls) {
            if (control.id != fw::IDC_STATIC) {
                EXPECT_TRUE(ids.insert(control.id).second) << "duplicate id " << control.id;
            }
            const DuRect& p = control.position;
            // Drop-down lists reach below the dialog with their open list only.
            const int visibleHeight = control.kind == ControlKind::DropDownList ? 12 : p.height;
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            // Right edge must stay inside the dialog, e.g. the main window's group box: 15 + 325 =
            // 340, within the width of 351.
            EXPECT_LE(p.x + p.width, tmpl.width) << control.text;
            EXPECT_LE(p.y + visibleHeight, tmpl.height) << control.text;
        }
    }
    // Unknown ids throw std::out_of_range rather than returning an empty template.
    EXPECT_THROW(res::GetDialogTemplate(999), std::out_of_range);
}

TEST(Resources, RadioGroupsAndEditStyles) {
    // 1012 starts a group of its own, so the reading mode group is 1001 and 1002 only.
    const auto& read = res::GetDialogTemplate(129);
    // These assertions guard the index-based style checks that follow.
    ASSERT_EQ(read.controls[0].id, 1001);
    ASSERT_EQ(read.controls[1].id, 1002);
    // 1001 carries Group and 1002 does not, so 1002 joins 1001's group. The Group bit on the third
    // control closes that group.
    EXPECT_NE(read.controls[0].style & st::Group, 0u);
    EXPECT_EQ(read.controls[1].style & st::Group, 0u);
    EXPECT_NE(read.controls[2].style & st::Group, 0u);

    const auto* password = Find(res::GetDialogTemplate(136), 1026);
    ASSERT_NE(password, nullptr);
    // Both bits are masked at once and compared with both, so a field with only one of them fails.
    EXPECT_EQ(password->style & (st::Password | st::TabStop), st::Password | st::TabStop);
    const auto* fileName = Find(res::GetDialogTemplate(136), 1025);
    EXPECT_NE(fileName->style & st::ReadOnly, 0u);
    const auto* extension = Find(res::GetDialogTemplate(135), 1024);
    EXPECT_NE(extension->style & st::ReadOnly, 0u);
    // The extension field is read-only and also outside the tab order.
    EXPECT_EQ(extension->style & st::TabStop, 0u);
    const auto* version = Find(res::GetDialogTemplate(100), 1034);
    EXPECT_NE(version->style & st::Center, 0u);
    const auto* acknowledgements = Find(res::GetDialogTemplate(100), 1032);
    EXPECT_EQ(acknowledgements->kind, ControlKind::ListBox);
    EXPECT_EQ(acknowledgements->style & st::Sorted, 0u);
}

// The text is a std::string, so it can hold built values such as the padded invitation and the run
// of 114 dashes.
struct StringCase {
    int id;
    std::string text;
};

TEST(Resources, StringTableHoldsTheProductsTexts) {
    // 20 ideographic spaces, each 3 bytes in UTF-8, so the invitation starts with 60 bytes of
    // padding before its message.
    std::string invitation;
    for (int i = 0; i < 20; ++i) {
        invitation += "　"; // U+3000
    }
    invitation += "PDFファイルをドラッグ＆ドロップしてください";
    const std::vector<StringCase> cases = {
        {101, "Textorra3 D&D のバージョン情報(&A)..."},
        {102, "変換中です"},
        {105, "ファイル保存先の選択"},
        {106, "変換完了しました。続けて変換するPDFファイルをドラッグ＆ドロップしてください。"},
        {107, invitation},
        {108, std::string(114, '-')},
        {109, "登録情報が見つかりませんでした。再度インストールを行ってください。"},
        {110, "変換完了"},
        {111, "変換エラー"},
        {112, "変換中止"},
        {113, "指定された保存先フォルダは存在しません\nフォルダの選択をやり直してください"},
        {114, "Textorra3 D&D"},
        {115, "変換元ファイル："},
        {116, "変換先ファイル："},
        {117, "変換キャンセル"},
        {118, "変換中"},
        {119, "同名ファイルがあります。\n%s%s"},
        {120, "編集用パスワードを入力してください"},
        {121, "control.html"},
        {122, "manual"},
        {123, "etc.html"},
        {124, "setting.html"},
        {125, "setting.html"},
        {128, "既定値(&D)"},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(res::LoadString(c.id), c.text);
    }
    // The table size must equal the number of cases, so the table holds exactly these 24 ids and
    // nothing else. 124 and 125 count as two entries even though their texts are equal.
    EXPECT_EQ(res::StringTable().size(), cases.size());
    // An id absent from the table, here 103 or 0, yields an empty string instead of throwing as
    // GetDialogTemplate does.
    EXPECT_EQ(res::LoadString(103), "");
    EXPECT_EQ(res::LoadString(0), "");
}

} // namespace
