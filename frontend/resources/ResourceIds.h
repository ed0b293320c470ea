/*
 * Names each numeric id the resources use, grouped by the dialog that holds the control. The
 * templates, the string table and the dialog classes all refer to these names, so a number changed
 * here changes every side together. Dialog, control, command, icon and string ids are looked up in
 * separate places, so numbers can repeat across kinds.
 */
#pragma once

// Resource ids of Dropverter: dialogs, controls, commands, icon and strings.

namespace res {

// Dialogs
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_DROPVERTER_DIALOG = 102;
inline constexpr int IDD_READ_PDF = 129;
inline constexpr int IDD_WRITE_TEXT = 130;
inline constexpr int IDD_SAME_NAME = 135;
inline constexpr int IDD_PASSWORD = 136;
inline constexpr int IDD_WRITE_WORD = 137;

// Icon
inline constexpr int IDR_MAINFRAME = 128;

// Commands
inline constexpr int IDM_ABOUTBOX = 16; // system-menu entry (16 to 31 open the about box)
// The help button of the main window carries this id.
inline constexpr int ID_HELP = 57670;

// Main window (102)
inline constexpr int IDC_SETTINGS = 1000;
// The main-window control ids skip 1001 and 1002 and the range 1008 to 1014, which the option
// pages use. All control ids listed here are distinct across dialogs.
inline constexpr int IDC_FORMAT_LIST = 1003;
inline constexpr int IDC_STATUS = 1004;
inline constexpr int IDC_BROWSE = 1006;
inline constexpr int IDC_PROGRESS_LIST = 1007;
inline constexpr int IDC_SAME_FOLDER = 1016;
inline constexpr int IDC_SPECIFIED_FOLDER = 1017;
inline constexpr int IDC_FOLDER_LIST = 1018;
inline constexpr int IDC_ASK_SAME_NAME = 1019;
inline constexpr int IDC_EXIT = 1; // the default button, IDOK

// Same-name prompt (135)
inline constexpr int IDC_OVERWRITE = 1020;
inline constexpr int IDC_OVERWRITE_ALL = 1021;
inline constexpr int IDC_SAME_NAME_HELP = 1022;
// The edited base name and the read-only extension of the same-name prompt, exchanged with its
// m_name and m_extension.
inline constexpr int IDC_NEW_NAME = 1023;
inline constexpr int IDC_EXTENSION = 1024;

// Password prompt (136)
inline constexpr int IDC_FILE_NAME = 1025;
inline constexpr int IDC_PASSWORD = 1026;
inline constexpr int IDC_PASSWORD_PROMPT = 1027;

// PDF reading page (129)
inline constexpr int IDC_STANDARD_MODE = 1001;
// Ids 1001 and 1002 form the page's radio group. IDC_COLUMNS carries the Group style in its
// template and so ends that group.
inline constexpr int IDC_LAYOUT_MODE = 1002;
inline constexpr int IDC_COLUMNS = 1012;
inline constexpr int IDC_NO_TABLE_CELLS = 1013;
inline constexpr int IDC_NO_LINE_ART = 1014;

// Text writing page (130)
inline constexpr int IDC_ENCODING_SJIS = 1008;
// The four encodings take the consecutive ids 1008 to 1011, in the order their buttons appear.
inline constexpr int IDC_ENCODING_UTF8 = 1009;
inline constexpr int IDC_ENCODING_UTF16 = 1010;
inline constexpr int IDC_ENCODING_UTF16LE = 1011;

// Word writing page (137)
inline constexpr int IDC_VERTICAL_WRITING = 1036;

// Option sheet
inline constexpr int IDC_DEFAULTS = 1033;

// About box (100)
inline constexpr int IDC_ACKNOWLEDGEMENTS = 1032;
inline constexpr int IDC_VERSION = 1034;

// Strings
inline constexpr int IDS_ABOUTBOX = 101;
// Some string ids repeat numbers of other kinds, such as 102 here and IDD_DROPVERTER_DIALOG, or
// 128 for IDS_DEFAULTS_BUTTON and IDR_MAINFRAME. They never meet, because strings are looked up in
// their own table.
inline constexpr int IDS_CONVERTING_STATUS = 102;
inline constexpr int IDS_BROWSE_TITLE = 105;
inline constexpr int IDS_RUN_FINISHED = 106;
inline constexpr int IDS_DROP_INVITATION = 107;
inline constexpr int IDS_SEPARATOR = 108;
inline constexpr int IDS_NOT_INSTALLED = 109;
inline constexpr int IDS_RESULT_DONE = 110;
inline constexpr int IDS_RESULT_ERROR = 111;
inline constexpr int IDS_RESULT_STOPPED = 112;
inline constexpr int IDS_FOLDER_MISSING = 113;
inline constexpr int IDS_APP_TITLE = 114;
inline constexpr int IDS_SOURCE_LINE = 115;
inline constexpr int IDS_TARGET_LINE = 116;
inline constexpr int IDS_CANCELLED_LINE = 117;
inline constexpr int IDS_CONVERTING_LINE = 118;
inline constexpr int IDS_SAME_NAME_EXISTS = 119;
inline constexpr int IDS_EDIT_PASSWORD_PROMPT = 120;
inline constexpr int IDS_HELP_CONTROL = 121;
inline constexpr int IDS_MANUAL_FOLDER = 122;
inline constexpr int IDS_HELP_ETC = 123;
inline constexpr int IDS_HELP_SETTING_READ = 124;
inline constexpr int IDS_HELP_SETTING_WRITE = 125;
inline constexpr int IDS_DEFAULTS_BUTTON = 128;

} // namespace res
