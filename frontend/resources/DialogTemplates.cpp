/*
 * Holds every dialog of the program as constant data. Each dialog has a list of controls, and each
 * control has an id, a kind, style flags, a text and a rectangle of left, top, width and height.
 * One DialogTemplate per dialog adds the id, caption, size, font face and point size, window style
 * and that control list. kAll gathers the seven templates. GetDialogTemplate searches kAll by id
 * and throws for an id it lacks, and AllDialogTemplates hands out the whole list. The three
 * prompts and the about box get a system menu and a modal frame, while the three option pages are
 * child windows.
 */
#include "resources/Resources.h"

#include <array>
#include <stdexcept>
#include <string>

namespace res {
namespace {

using fw::ControlKind;
using fw::ControlTemplate;
using fw::DialogTemplate;
using fw::IDC_STATIC;
namespace st = fw::style;
namespace ws = fw::wstyle;

// Every template below uses this face at size 9, given as the fifth and sixth fields of each
// DialogTemplate.
constexpr std::string_view kDialogFont = "ＭＳ Ｐゴシック";

// Main window. Push buttons, check boxes, the first radio button of a group and drop-down
// lists have tab stops, as a resource script gives them by default.
constexpr std::array kMainControls = {
    ControlTemplate{IDC_STATIC, ControlKind::Label, 0, "変換先形式(&T)", {15, 10, 45, 8}},
    ControlTemplate{IDC_FORMAT_LIST, ControlKind::DropDownList, st::TabStop, "", {65, 5, 78, 70}},
    ControlTemplate{
        IDC_STATUS, ControlKind::StaticText, st::Center | st::Sunken, "", {15, 25, 320, 15}},
    ControlTemplate{IDC_PROGRESS_LIST,
                    ControlKind::ListBox,
                    st::NoSelection | st::VScroll,
                    "",
                    {15, 50, 320, 105}},
    ControlTemplate{IDC_STATIC, ControlKind::GroupBox, 0, "保存先フォルダ", {15, 170, 325, 66}},
    ControlTemplate{IDC_SAME_FOLDER,
                    ControlKind::RadioButton,
                    st::Auto | st::Group | st::TabStop,
                    "入力ファイルと同じフォルダ(&N)",
                    {25, 180, 104, 10}},
    ControlTemplate{IDC_SPECIFIED_FOLDER,
                    ControlKind::RadioButton,
                    st::Auto,
                    "フォルダを指定する(&F)",
                    {25, 192, 81, 10}},
    ControlTemplate{
        IDC_FOLDER_LIST, ControlKind::DropDownList, st::TabStop, "", {35, 205, 245, 65}},
    ControlTemplate{
        IDC_BROWSE, ControlKind::PushButton, st::TabStop, "参照(&R)", {285, 205, 50, 14}},
    ControlTemplate{IDC_ASK_SAME_NAME,
                    ControlKind::CheckBox,
                    st::Auto | st::TabStop,
                    "同名ファイルが存在した時に問い合わせを行う(&C)",
                    {25, 245, 158, 10}},
    ControlTemplate{
        IDC_SETTINGS, ControlKind::PushButton, st::TabStop, "設定(&S)", {15, 265, 50, 14}},
    ControlTemplate{
        IDC_EXIT, ControlKind::DefPushButton, st::TabStop, "終了(&E)", {225, 265, 50, 14}},
    ControlTemplate{
        ID_HELP, ControlKind::PushButton, st::TabStop, "ヘルプ(&H)", {290, 265, 50, 14}},
};

// Password prompt.
constexpr std::array kPasswordControls = {
    ControlTemplate{IDC_PASSWORD_PROMPT,
                    ControlKind::StaticText,
                    st::WordWrap,
                    "文書を開くパスワードを入力してください。",
                    {10, 8, 229, 16}},
    ControlTemplate{IDC_STATIC, ControlKind::Label, 0, "ファイル名：", {10, 30, 50, 8}},
    ControlTemplate{
        IDC_FILE_NAME, ControlKind::Edit, st::ReadOnly | st::AutoHScroll, "", {62, 28, 177, 12}},
    ControlTemplate{IDC_STATIC, ControlKind::Label, 0, "パスワード：", {10, 48, 50, 8}},
    ControlTemplate{IDC_PASSWORD,
                    ControlKind::Edit,
                    st::Password | st::TabStop | st::AutoHScroll,
                    "",
                    {62, 46, 177, 12}},
    ControlTemplate{fw::IDOK, ControlKind::DefPushButton, st::TabStop, "OK", {134, 70, 50, 14}},
    ControlTemplate{fw::IDCANCEL, ControlKind::PushButton, st::TabStop, "ｷｬﾝｾﾙ", {189, 70, 50, 14}},
};

// Same-name prompt. The three-line note wraps inside its frame where a line is too long.
constexpr std::array kSameNameControls = {
    ControlTemplate{
        IDC_STATIC,
        ControlKind::Label,
        st::WordWrap,
        "保存先に同名ファイルがあります。\n"
        "上書きする場合は「上書き」ボタンをクリックしてください。\n"
        "別名で保存する場合は、以下のエディットボックスでファイル名を変更してください。",
        {7, 6, 275, 36}},
    ControlTemplate{
        IDC_NEW_NAME, ControlKind::Edit, st::TabStop | st::AutoHScroll, "", {7, 46, 220, 12}},
    ControlTemplate{
        IDC_EXTENSION, ControlKind::Edit, st::ReadOnly | st::AutoHScroll, "", {230, 46, 52, 12}},
    ControlTemplate{fw::IDOK, ControlKind::DefPushButton, st::TabStop, "OK", {118, 72, 52, 14}},
    ControlTemplate{fw::IDCANCEL, ControlKind::PushButton, st::TabStop, "ｷｬﾝｾﾙ", {174, 72, 52, 14}},
    ControlTemplate{IDC_OVERWRITE, ControlKind::PushButton, st::TabStop, "上書き", {6, 72, 52, 14}},
    ControlTemplate{
        IDC_OVERWRITE_ALL, ControlKind::PushButton, st::TabStop, "すべて上書き", {62, 72, 52, 14}},
    ControlTemplate{
        IDC_SAME_NAME_HELP, ControlKind::PushButton, st::TabStop, "ヘルプ(&H)", {230, 72, 52, 14}},
};

// PDF reading page: the radio group 1001/1002 comes first in the tab order; 1012 starts the
// next group.
constexpr std::array kReadPdfControls = {
    ControlTemplate{IDC_STANDARD_MODE,
                    ControlKind::RadioButton,
                    st::Auto | st::Group | st::TabStop,
                    "標準の変換(&S)",
                    {10, 8, 150, 10}},
    ControlTemplate{IDC_LAYOUT_MODE,
                    ControlKind::RadioButton,
                    st::Auto,
                    "レイアウト優先で変換(&L)",
                    {10, 126, 150, 10}},
    ControlTemplate{IDC_COLUMNS,
                    ControlKind::CheckBox,
                    st::Auto | st::Group | st::TabStop,
                    "段組を変換する",
                    {22, 22, 150, 10}},
    ControlTemplate{IDC_STATIC,
                    ControlKind::Label,
                    st::WordWrap,
                    "※段組みのレイアウトを変換先で再現します。\n通常はこちらを選択してください。",
                    {34, 34, 275, 18}},
    ControlTemplate{IDC_NO_TABLE_CELLS,
                    ControlKind::CheckBox,
                    st::Auto | st::TabStop,
                    "表をセルに変換しない",
                    {22, 56, 150, 10}},
    ControlTemplate{IDC_STATIC,
                    ControlKind::Label,
                    st::WordWrap,
                    "※PDFで表と線画が混在して使用されていた場合、画像として変換します。",
                    {34, 68, 275, 18}},
    ControlTemplate{IDC_NO_LINE_ART,
                    ControlKind::CheckBox,
                    st::Auto | st::TabStop,
                    "線画を出力しない",
                    {22, 90, 150, 10}},
    ControlTemplate{IDC_STATIC,
                    ControlKind::Label,
                    st::WordWrap,
                    "※文字が主体のPDFで、矢印線など不要な線画を出力したくない場合に選択してくだ"
                    "さい。",
                    {34, 102, 275, 18}},
    ControlTemplate{IDC_STATIC,
                    ControlKind::Label,
                    st::WordWrap,
                    "※既定の変換では、変換先でレイアウトが崩れてしまう場合に選択してください。\n"
                    "選択すると、文字の配置などが正確に再現されますが、変換先でテキストボックスを"
                    "使用するため編集がしにくくなります。",
                    {22, 140, 287, 42}},
    ControlTemplate{IDC_STATIC,
                    ControlKind::Label,
                    0,
                    "※ すべて、Word・一太郎への変換時に有効です。",
                    {10, 194, 299, 10}},
};

// Text writing page.
constexpr std::array kWriteTextControls = {
    ControlTemplate{IDC_STATIC, ControlKind::GroupBox, 0, "エンコード(&E)", {7, 7, 189, 80}},
    ControlTemplate{IDC_ENCODING_SJIS,
                    ControlKind::RadioButton,
                    st::Auto | st::Group | st::TabStop,
                    "シフトJIS",
                    {20, 22, 150, 10}},
    ControlTemplate{
        IDC_ENCODING_UTF8, ControlKind::RadioButton, st::Auto, "UTF8", {20, 37, 150, 10}},
    ControlTemplate{
        IDC_ENCODING_UTF16, ControlKind::RadioButton, st::Auto, "UTF16", {20, 52, 150, 10}},
    ControlTemplate{IDC_ENCODING_UTF16LE,
                    ControlKind::RadioButton,
                    st::Auto,
                    "UTF16(LittleEndian)",
                    {20, 67, 150, 10}},
};

// Word writing page.
constexpr std::array kWriteWordControls = {
    ControlTemplate{IDC_VERTICAL_WRITING,
                    ControlKind::CheckBox,
                    st::Auto | st::TabStop,
                    "PDFが縦書きのとき、ワードの本文も縦書き書式に変換する(&T)",
                    {10, 10, 300, 10}},
};

// About box. The product name shows its '&' literally.
constexpr std::array kAboutControls = {
    ControlTemplate{IDC_STATIC, ControlKind::Icon, 0, "128", {11, 10, 20, 20}},
    ControlTemplate{
        IDC_STATIC, ControlKind::Label, st::NoPrefix, "Textorra3 D&D", {42, 10, 188, 8}},
    ControlTemplate{IDC_STATIC,
                    ControlKind::Label,
                    st::NoPrefix,
                    "Copyright (C) Tessaline. All rights reserved.",
                    {42, 22, 188, 8}},
    ControlTemplate{
        IDC_VERSION, ControlKind::StaticText, st::Center | st::NoPrefix, "", {4, 34, 34, 8}},
    ControlTemplate{
        fw::IDOK, ControlKind::DefPushButton, st::TabStop | st::Group, "OK", {180, 168, 50, 14}},
    ControlTemplate{IDC_ACKNOWLEDGEMENTS,
                    ControlKind::ListBox,
                    st::VScroll | st::TabStop,
                    "",
                    {7, 48, 223, 114}},
};

// The main window accepts dropped files and has a system menu but no modal frame; its 351 by 285
// area holds the buttons at y 265, ending with help at 290 plus 50. Its default button is
// IDC_EXIT, whose id is 1, the same as IDOK.
constexpr DialogTemplate kMain{
    IDD_DROPVERTER_DIALOG,         "Textorra3 D&D", 351, 285, kDialogFont, 9,
    ws::SysMenu | ws::AcceptFiles, kMainControls};
// The prompt line IDC_PASSWORD_PROMPT starts with the open-document text. The edit-password text
// is kept separately in the string table as IDS_EDIT_PASSWORD_PROMPT. The file name field is
// read-only, and the password field masks its input.
constexpr DialogTemplate kPassword{
    IDD_PASSWORD,     "パスワード", 249, 93, kDialogFont, 9, ws::SysMenu | ws::ModalFrame,
    kPasswordControls};
// IDC_NEW_NAME is the only editable field, and the read-only IDC_EXTENSION sits beside it at x
// 230. The bottom row runs overwrite, overwrite all, OK, cancel and help from left to right, at x
// 6, 62, 118, 174 and 230, although the list gives OK and cancel first.
constexpr DialogTemplate kSameName{
    IDD_SAME_NAME,    "同名ファイルの確認", 289, 93, kDialogFont, 9, ws::SysMenu | ws::ModalFrame,
    kSameNameControls};
// A child page. The layout radio button sits at y 126, below the three check boxes at y 22, 56 and
// 90, yet it is listed right after the standard button, so both buttons fall into one group before
// IDC_COLUMNS, with its Group style, begins the next. The check boxes and their notes are indented
// to x 22 and 34 under the standard option.
constexpr DialogTemplate kReadPdf{IDD_READ_PDF, "PDFの読み込み", 319, 215, kDialogFont, 9,
                                  ws::Child,    kReadPdfControls};
// A child page whose four encoding radio buttons form one group inside the group box, placed 15
// units apart from y 22 to y 67.
constexpr DialogTemplate kWriteText{IDD_WRITE_TEXT, "Textの書き出し",  203, 115, kDialogFont, 9,
                                    ws::Child,      kWriteTextControls};
// A child page holding a single check box at the top of a 320 by 260 area.
constexpr DialogTemplate kWriteWord{IDD_WRITE_WORD, "Wordの書き出し",  320, 260, kDialogFont, 9,
                                    ws::Child,      kWriteWordControls};
// The icon control's text "128" is the same number as IDR_MAINFRAME. The OK button carries the
// Group style and is listed before the acknowledgements list.
constexpr DialogTemplate kAbout{IDD_ABOUTBOX,
                                "Textorra3 D&D のﾊﾞｰｼﾞｮﾝ情報",
                                237,
                                189,
                                kDialogFont,
                                9,
                                ws::SysMenu | ws::ModalFrame,
                                kAboutControls};

// One entry per IDD_ id, and the seven ids are distinct. A template left out of this list cannot
// be reached through GetDialogTemplate, and AllDialogTemplates returns the templates in this
// order.
constexpr std::array<const DialogTemplate*, 7> kAll = {
    &kAbout, &kMain, &kReadPdf, &kWriteText, &kSameName, &kPassword, &kWriteWord};

} // namespace

// A linear search over kAll. It returns a reference to static data, which stays valid for the
// program's life.
const fw::DialogTemplate& GetDialogTemplate(int dialogId) {
    for (const DialogTemplate* tmpl : kAll) {
        if (tmpl->id == dialogId) {
            return *tmpl;
        }
    }
    // For example, an id of 999 throws with the message "no dialog template with id 999". The same
    // happens for a string id passed by mistake.
    throw std::out_of_range("no dialog template with id " + std::to_string(dialogId));
}

// The span views the static array, whose seven pointers are fixed and none of them null.
std::span<const fw::DialogTemplate* const> AllDialogTemplates() {
    return kAll;
}

} // namespace res
