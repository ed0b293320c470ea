#pragma once

// Registry layout of the product key: subkeys, value names and sentinels.

namespace SettingsKeys {

// Levels of the product key below either root.
inline constexpr const char* kProductKeyPath = "Software\\Tessaline\\TextorraDD\\3.0";
inline constexpr const char* kSoftware = "Software";
inline constexpr const char* kProductLevels[] = {"Tessaline", "TextorraDD", "3.0"};

inline constexpr const char* kOutputFormat = "OutWP";
inline constexpr const char* kOutputFormatMode = "mode";
inline constexpr const char* kCheckSameFile = "CheckExistSameFile";
inline constexpr const char* kCheckSameFileOn = "CheckON";
inline constexpr const char* kSaveFolder = "SaveFolder";
inline constexpr const char* kSaveFolderSame = "same";
inline constexpr const char* kDialogPosition = "DlgPosition";
inline constexpr const char* kFolderHistory = "PDFtoWP_OUTFolder";
inline constexpr const char* kFolderHistoryValueFormat = "outpath-%d";
inline constexpr int kFolderHistoryReadCount = 10;

inline constexpr const char* kReadOptionKey = "ENGOPTION\\PD0000R";
inline constexpr const char* kReadOptionValue = "ReadOption";
inline constexpr const char* kTextWriteOptionKey = "ENGOPTION\\T_0001R";
inline constexpr const char* kWordWriteOptionKey = "ENGOPTION\\VB0001R";
inline constexpr const char* kWriteOptionValue = "WriteOption";

inline constexpr const char* kAppId = "AppID";
inline constexpr const char* kAppPath = "AppPath";
inline constexpr const char* kMinorVersion = "MinorVersion";

// Sentinel defaults: a stored text equal to one of them counts as absent.
inline constexpr const char* kInvalidSentinel = "invalid";
inline constexpr const char* kInvalidStringSentinel = "Invalid-String";

} // namespace SettingsKeys
