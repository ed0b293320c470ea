// The drop handler of the main window: keeps the dropped PDF files, plans their output and
// starts the conversion run.

#include "conversion/ConvertRun.h"
#include "conversion/OutputPlanning.h"
#include "mainwindow/DropverterDlg.h"
#include "resources/Resources.h"

namespace {

CConvertJob RefusedJob(CConvertJob job, std::string reason) {
    job.result.outcome = JobOutcome::Refused;
    job.result.reason = std::move(reason);
    return job;
}

} // namespace

void CDropverterDlg::OnDropFiles(const std::vector<std::string>& paths) {
    // No drop while a converter runs, nor while a run is starting or ending: the worker reads
    // the job list without the lock.
    if (Launcher().IsRunning() || IsRunActive() || IsClosing())
        return;
    Jobs().clear();
    Refusals().clear();

    int formatIndex = GetCurSel(res::IDC_FORMAT_LIST);
    if (FindConvertFormat(formatIndex) == nullptr) {
        // No format chosen (a stored index out of range): the first one, shown in the list.
        formatIndex = 0;
        SetCurSel(res::IDC_FORMAT_LIST, formatIndex);
    }
    const bool sameFolder = IsDlgButtonChecked(res::IDC_SAME_FOLDER) != 0;
    std::string outputFolder;
    if (!sameFolder) {
        outputFolder = GetDlgItemText(res::IDC_FOLDER_LIST);
        if (!FolderExists(outputFolder)) {
            MessageBox(res::LoadString(res::IDS_FOLDER_MISSING),
                       res::LoadString(res::IDS_APP_TITLE));
            RemoveMissingOutputFolder(outputFolder);
            for (const std::string& path : paths)
                Refusals().push_back(
                    RefusedJob(CConvertJob(path, sameFolder, outputFolder),
                               "the output folder does not exist: " + outputFolder));
            return;
        }
    }

    for (const std::string& path : paths) {
        CConvertJob job(path, sameFolder, outputFolder);
        if (CheckPdfAndPlanOutput(job, formatIndex))
            Jobs().push_back(std::move(job));
        else
            Refusals().push_back(
                RefusedJob(CConvertJob(path, sameFolder, outputFolder), "not a PDF file"));
    }
    if (!Jobs().empty())
        StartRun([this] { ConvertThreadProc(*this); });
    CDialog::OnDropFiles(paths);
}
