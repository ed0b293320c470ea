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

#include <chrono>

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

// Ends the job with an outcome (the window's outcome or cancelled line is written apart).
void Finish(CConvertJob& job, JobOutcome outcome, int exitCode, std::string reason) {
    job.result.outcome = outcome;
    job.result.exitCode = exitCode;
    job.result.reason = std::move(reason);
}

// A file is never replaced by its own conversion (a PDF named "report.txt" converted to text in
// its folder): the job ends with the cannot-write outcome and the source stays as it is.
bool RefuseOutputThatIsTheSource(CDropverterDlg& window, CConvertJob& job) {
    if (!Platform::IsSameFile(job.sourcePath, job.outputPath))
        return false;
    Finish(job, JobOutcome::Refused, ConverterExitCode::kCannotWriteOutput,
           "the output would replace the source itself");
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
void ReportPasswordNotStored(CDropverterDlg& window, CConvertJob& job) {
    const std::string text = "パスワードを設定ファイルに書き込めません（別のユーザーのファイルか、"
                             "書き込みできません）：" +
                             Platform::userHivePath();
    Finish(job, JobOutcome::Error, ConverterExitCode::kFailed,
           "the password could not be stored for the converter in " + Platform::userHivePath());
    window.MessageBox(text, res::LoadString(res::IDS_APP_TITLE));
}

// Hands the password over, runs the converter and takes the password out of the store again
// once the converter has read it.
int RunConverterWithPassword(CDropverterDlg& window, CConvertJob& job,
                             const PasswordHandOver& handOver) {
    if (!StorePasswordOption(window.App(), handOver) && !handOver.Get().empty()) {
        ReportPasswordNotStored(window, job);
        return ConverterExitCode::kFailed;
    }
    const int result =
        window.Launcher().RunConverter(job.converterExecutable, job.sourcePath, job.outputPath, 0);
    if (!handOver.Get().empty())
        ClearPasswordOption(window.App());
    return result;
}

// The outcome of a converter's result; a result that cannot be written says why in the
// system's words when the output's folder shows it.
void FinishWithConverterResult(CConvertJob& job, int result) {
    if (result == ConverterExitCode::kSuccess) {
        Finish(job, JobOutcome::Converted, result, {});
        return;
    }
    if (result == ConverterExitCode::kStopped) {
        Finish(job, JobOutcome::Stopped, result, "stopped");
        return;
    }
    std::string reason = ConverterResultInWords(result);
    if (result == ConverterExitCode::kCannotWriteOutput)
        if (const std::string problem = OutputWriteProblem(job.outputPath); !problem.empty())
            reason = "cannot write the output: " + problem;
    Finish(job, JobOutcome::Error, result, std::move(reason));
}

struct RunContext {
    CDropverterDlg& window;
    CDialogPasswordPrompt& passwordPrompt;
    bool askSameName;
    int runResult;
};

// The steps of one file after its status line; the job's result says how it ended. True when
// the run ends with this file.
bool ConvertJob(RunContext& run, CConvertJob& job, int number) {
    CDropverterDlg& window = run.window;
    if (number > 1)
        window.AddString(kProgressList, Separator());
    window.AddString(kProgressList, SourceLine(job));
    const int targetLine = window.AddString(kProgressList, TargetLine(job));

    if (RefuseOutputThatIsTheSource(window, job))
        return false;
    if (run.askSameName) {
        const SameNameOutcome outcome = AskSameName(window, job, targetLine);
        if (outcome == SameNameOutcome::Skip) {
            if (window.IsStopping())
                Finish(job, JobOutcome::Stopped, 0, "stopped");
            else
                Finish(job, JobOutcome::Cancelled, 0,
                       "the prompt for an existing output was cancelled");
            window.AddString(kProgressList, CancelledLine());
            window.SelectLastLine(kProgressList);
            return false;
        }
        if (outcome == SameNameOutcome::OverwriteAll)
            run.askSameName = false;
    }

    // A path the platform cannot take is an error of its own, never a cut path.
    if (!Platform::PathFitsPlatform(job.sourcePath) ||
        !Platform::PathFitsPlatform(job.outputPath)) {
        Finish(job, JobOutcome::Refused, ConverterExitCode::kFailed,
               "the path of the source or the output is longer than the system allows");
        window.AddString(kProgressList, OutcomeLine(ConverterExitCode::kFailed));
        window.SelectLastLine(kProgressList);
        return false;
    }

    PasswordHandOver handOver;
    PasswordRefusal refusal;
    if (QueryOpenPassword(job.sourcePath, std::string(), handOver, run.passwordPrompt, &refusal) ==
        0) {
        Finish(job, refusal.byUser ? JobOutcome::Cancelled : JobOutcome::Refused, 0,
               std::move(refusal.reason));
        window.AddString(kProgressList, CancelledLine());
        return false;
    }

    const int convertingLine = window.AddString(kProgressList, ConvertingLine());
    window.SelectLastLine(kProgressList);
    run.runResult = RunConverterWithPassword(window, job, handOver);
    if (job.result.outcome == JobOutcome::Pending)
        FinishWithConverterResult(job, run.runResult);
    window.ReplaceString(kProgressList, convertingLine, OutcomeLine(run.runResult));
    window.SelectLastLine(kProgressList);
    return run.runResult == ConverterExitCode::kStopped;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int ConvertThreadProc(CDropverterDlg& window) {
    CDialogPasswordPrompt passwordPrompt(window);
    RunContext run{window, passwordPrompt, window.IsDlgButtonChecked(res::IDC_ASK_SAME_NAME) != 0,
                   ConverterExitCode::kSuccess};
    window.ResetContent(kProgressList);
    const RunStateScope runState(window);

    std::vector<CConvertJob>& jobs = window.Jobs();
    const int total = static_cast<int>(jobs.size());
    bool runEnded = false;
    for (int number = 1; number <= total && !runEnded; ++number) {
        if (window.IsStopping())
            break;
        const auto start = std::chrono::steady_clock::now();
        window.SetDlgItemText(res::IDC_STATUS, StatusLine(number, total));
        CConvertJob job = jobs[static_cast<std::size_t>(number - 1)];
        if (!job.isPdf)
            continue;
        runEnded = ConvertJob(run, job, number);
        job.result.seconds = SecondsSince(start);
        jobs[static_cast<std::size_t>(number - 1)] = std::move(job);
    }
    for (CConvertJob& job : jobs)
        if (job.result.outcome == JobOutcome::Pending)
            Finish(job, JobOutcome::Stopped, 0, "not reached: the run was stopped");
    return run.runResult;
}
