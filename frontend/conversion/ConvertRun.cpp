#include "conversion/ConvertRun.h"

#include "conversion/DialogPasswordPrompt.h"
#include "conversion/OutputPlanning.h"
#include "conversion/PasswordOption.h"
#include "conversion/ProgressLines.h"
#include "launcher/ConverterExitCode.h"
#include "mainwindow/DropverterDlg.h"
#include "prompts/SameNameFileDialog.h"
#include "resources/Resources.h"

#include <platform/path_helpers.h>
#include <platform/registry.h>

namespace {

using namespace ProgressLines;

constexpr int kProgressList = res::IDC_PROGRESS_LIST;

// Puts the window back into its idle state however the run ends.
class RunStateScope {
public:
    explicit RunStateScope(CDropverterDlg& window) : m_window(window) { m_window.EnterRunState(); }
    ~RunStateScope() { m_window.LeaveRunState(); }
    RunStateScope(const RunStateScope&) = delete;
    RunStateScope& operator=(const RunStateScope&) = delete;

private:
    CDropverterDlg& m_window;
};

// A file is never replaced by its own conversion (a PDF named "report.txt" converted to text in
// its folder): the job ends with the cannot-write outcome and the source stays as it is.
bool RefuseOutputThatIsTheSource(CDropverterDlg& window, const CConvertJob& job) {
    if (!Platform::IsSameFile(job.sourcePath, job.outputPath))
        return false;
    window.ReportFileProblem(job.sourcePath +
                             ": the output would replace the source itself; not converted");
    window.AddString(kProgressList, OutcomeLine(ConverterExitCode::kCannotWriteOutput));
    window.SelectLastLine(kProgressList);
    return true;
}

enum class SameNameOutcome { Keep, Skip, OverwriteAll };

// The same-name prompt for one job; a rename changes the job and its target line.
SameNameOutcome AskSameName(CDropverterDlg& window, CConvertJob& job, int targetLine) {
    if (window.IsStopping())
        return SameNameOutcome::Skip;
    CSameNameFileDialog prompt(window.App());
    prompt.m_path = job.outputPath;
    const int code = prompt.DoModal();
    if (code == fw::IDCANCEL)
        return SameNameOutcome::Skip;
    if (code != fw::IDOK)
        return SameNameOutcome::Keep;
    if (prompt.m_overwriteAll)
        return SameNameOutcome::OverwriteAll;
    if (!prompt.m_overwrite) {
        job.outputPath = prompt.m_path;
        job.baseName = prompt.m_name;
        window.ReplaceString(kProgressList, targetLine, TargetLine(job));
    }
    return SameNameOutcome::Keep;
}

// The password could not be put where the converter reads it: a settings store that belongs
// to another user (or cannot be written) never receives a document password.
void ReportPasswordNotStored(CDropverterDlg& window) {
    const std::string text = "パスワードを設定ファイルに書き込めません（別のユーザーのファイルか、"
                             "書き込みできません）：" +
                             Platform::userHivePath();
    window.MessageBox(text, res::LoadString(res::IDS_APP_TITLE));
}

// Hands the password over, runs the converter and takes the password out of the store again
// once the converter has read it.
int RunConverterWithPassword(CDropverterDlg& window, const CConvertJob& job,
                             const PasswordHandOver& handOver) {
    if (!StorePasswordOption(window.App(), handOver) && !handOver.Get().empty()) {
        ReportPasswordNotStored(window);
        return ConverterExitCode::kFailed;
    }
    const int result =
        window.Launcher().RunConverter(job.converterExecutable, job.sourcePath, job.outputPath, 0);
    if (!handOver.Get().empty())
        ClearPasswordOption(window.App());
    return result;
}

} // namespace

int ConvertThreadProc(CDropverterDlg& window) {
    bool askSameName = window.IsDlgButtonChecked(res::IDC_ASK_SAME_NAME) != 0;
    int runResult = ConverterExitCode::kSuccess;
    window.ResetContent(kProgressList);
    const RunStateScope runState(window);

    const std::vector<CConvertJob>& jobs = window.Jobs();
    const int total = static_cast<int>(jobs.size());
    CDialogPasswordPrompt passwordPrompt(window);
    for (int number = 1; number <= total; ++number) {
        if (window.IsStopping())
            break;
        window.SetDlgItemText(res::IDC_STATUS, StatusLine(number, total));
        CConvertJob job = jobs[static_cast<std::size_t>(number - 1)];
        if (!job.isPdf)
            continue;

        if (number > 1)
            window.AddString(kProgressList, Separator());
        window.AddString(kProgressList, SourceLine(job));
        const int targetLine = window.AddString(kProgressList, TargetLine(job));

        if (RefuseOutputThatIsTheSource(window, job))
            continue;
        if (askSameName) {
            const SameNameOutcome outcome = AskSameName(window, job, targetLine);
            if (outcome == SameNameOutcome::Skip) {
                window.AddString(kProgressList, CancelledLine());
                window.SelectLastLine(kProgressList);
                continue;
            }
            if (outcome == SameNameOutcome::OverwriteAll)
                askSameName = false;
        }

        // A path the platform cannot take is an error of its own, never a cut path.
        if (!Platform::PathFitsPlatform(job.sourcePath) ||
            !Platform::PathFitsPlatform(job.outputPath)) {
            window.AddString(kProgressList, OutcomeLine(ConverterExitCode::kFailed));
            window.SelectLastLine(kProgressList);
            continue;
        }

        PasswordHandOver handOver;
        if (QueryOpenPassword(job.sourcePath, std::string(), handOver, passwordPrompt) == 0) {
            window.AddString(kProgressList, CancelledLine());
            continue;
        }

        const int convertingLine = window.AddString(kProgressList, ConvertingLine());
        window.SelectLastLine(kProgressList);
        runResult = RunConverterWithPassword(window, job, handOver);
        window.ReplaceString(kProgressList, convertingLine, OutcomeLine(runResult));
        window.SelectLastLine(kProgressList);
        if (runResult == ConverterExitCode::kStopped)
            break;
    }
    return runResult;
}
