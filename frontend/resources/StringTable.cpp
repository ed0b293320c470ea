/*
 * Holds the program's strings as one constant array of id and text pairs. LoadString finds an
 * entry by a linear scan and returns a view of its text, or an empty view for an id it lacks.
 * StringTable exposes the whole array. The texts are static, so every returned view stays valid
 * for the program's life.
 */
#include "resources/Resources.h"

#include <array>

namespace res {
namespace {

// Twenty ideographic spaces put the invitation in the middle of the empty progress list.
#define DV_IDEOGRAPHIC_SPACES_20                                                                   \
    "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"                                 \
    "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"

// Three copies joined in the separator entry give a line of 114 hyphens.
#define DV_HYPHENS_38 "--------------------------------------"

// Searched front to back, so a repeated id would find only its first entry. The read and write
// help entries name the same page.
constexpr std::array kStrings = {
    StringEntry{IDS_ABOUTBOX, "Textorra3 D&D のバージョン情報(&A)..."},
    StringEntry{IDS_CONVERTING_STATUS, "変換中です"},
    StringEntry{IDS_BROWSE_TITLE, "ファイル保存先の選択"},
    StringEntry{IDS_RUN_FINISHED,
                "変換完了しました。続けて変換するPDFファイルをドラッグ＆ドロップしてください。"},
    StringEntry{IDS_DROP_INVITATION,
                DV_IDEOGRAPHIC_SPACES_20 "PDFファイルをドラッグ＆ドロップしてください"},
    StringEntry{IDS_SEPARATOR, DV_HYPHENS_38 DV_HYPHENS_38 DV_HYPHENS_38},
    StringEntry{IDS_NOT_INSTALLED,
                "登録情報が見つかりませんでした。再度インストールを行ってください。"},
    StringEntry{IDS_RESULT_DONE, "変換完了"},
    StringEntry{IDS_RESULT_ERROR, "変換エラー"},
    StringEntry{IDS_RESULT_STOPPED, "変換中止"},
    StringEntry{IDS_FOLDER_MISSING,
                "指定された保存先フォルダは存在しません\nフォルダの選択をやり直してください"},
    StringEntry{IDS_APP_TITLE, "Textorra3 D&D"},
    StringEntry{IDS_SOURCE_LINE, "変換元ファイル："},
    StringEntry{IDS_TARGET_LINE, "変換先ファイル："},
    StringEntry{IDS_CANCELLED_LINE, "変換キャンセル"},
    StringEntry{IDS_CONVERTING_LINE, "変換中"},
    StringEntry{IDS_SAME_NAME_EXISTS, "同名ファイルがあります。\n%s%s"},
    StringEntry{IDS_EDIT_PASSWORD_PROMPT, "編集用パスワードを入力してください"},
    StringEntry{IDS_HELP_CONTROL, "control.html"},
    StringEntry{IDS_MANUAL_FOLDER, "manual"},
    StringEntry{IDS_HELP_ETC, "etc.html"},
    StringEntry{IDS_HELP_SETTING_READ, "setting.html"},
    StringEntry{IDS_HELP_SETTING_WRITE, "setting.html"},
    StringEntry{IDS_DEFAULTS_BUTTON, "既定値(&D)"},
};

#undef DV_IDEOGRAPHIC_SPACES_20
#undef DV_HYPHENS_38

} // namespace

std::string_view LoadString(int stringId) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == stringId) {
            return entry.text;
        }
    }
    // An empty result cannot be told apart from an empty entry, but no entry here has empty text.
    return {};
}

std::span<const StringEntry> StringTable() {
    return kStrings;
}

} // namespace res
