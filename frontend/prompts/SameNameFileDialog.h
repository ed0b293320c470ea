#pragma once

// The same-name prompt: the planned output file exists already. The caller sets m_path and
// runs DoModal(); the prompt ends at once with IDOK, unseen, when no file of that name exists.
// Outcomes:
// - IDOK, m_overwriteAll 1 ("すべて上書き"): overwrite, and ask no more in this run;
// - IDOK, m_overwrite 1 ("上書き"): overwrite the planned file;
// - IDOK, both 0: write to m_path, whose base name is m_name (the planned one when the
//   prompt ended unseen);
// - IDCANCEL: skip the file.

#include "framework/Dialog.h"

#include <string>

class CDropverterApp;

class CSameNameFileDialog : public fw::CDialog {
public:
    static constexpr int kMaxNameCharacters = 128;
    static constexpr int kMaxExtensionCharacters = 4;

    // The application gives the installation folder for the help page.
    explicit CSameNameFileDialog(const CDropverterApp& app);

    int m_overwriteAll = 0;
    int m_overwrite = 0;
    std::string m_path;      // in: the planned output path; out: the path to write to
    std::string m_name;      // base name of the output file
    std::string m_extension; // extension with its dot

    // Whether a file (not a folder) exists under path.
    static bool FileExists(const std::string& path);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(fw::CDataExchange& dx) override;
    void OnOK() override;

private:
    void OnOverwrite();
    void OnOverwriteAll();
    void OnHelp();
    std::string RebuildPath(const std::string& baseName) const;
    bool PathTooLong(const std::string& path) const;

    const CDropverterApp& m_app;
    // The planned path split into its parts when the prompt opens.
    std::string m_folderPart;
    std::string m_baseNamePart;
    std::string m_extensionPart;
};
