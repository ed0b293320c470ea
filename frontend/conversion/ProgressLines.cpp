/*
 * Builds the localized texts of the status line and the progress list from string resources,
 * appending counts, file names and the result code where a line needs them.
 */
#include "conversion/ProgressLines.h"

#include "launcher/ConverterExitCode.h"
#include "resources/Resources.h"

#include <cstdio>

namespace ProgressLines {

namespace {

std::string Text(int id) {
    return std::string(res::LoadString(id));
}

} // namespace

std::string StatusLine(int current, int total) {
    return Text(res::IDS_CONVERTING_STATUS) + " (" + std::to_string(current) + "/" +
           std::to_string(total) + ")";
}

std::string Separator() {
    return Text(res::IDS_SEPARATOR);
}

std::string SourceLine(const CConvertJob& job) {
    // The source line joins the job's base name with its source extension; the target line below
    // uses the output extension instead.
    return Text(res::IDS_SOURCE_LINE) + job.baseName + job.sourceExtension;
}

std::string TargetLine(const CConvertJob& job) {
    return Text(res::IDS_TARGET_LINE) + job.baseName + job.outputExtension;
}

std::string CancelledLine() {
    return Text(res::IDS_CANCELLED_LINE);
}

std::string ConvertingLine() {
    return Text(res::IDS_CONVERTING_LINE);
}

std::string OutcomeLine(int result) {
    if (result == ConverterExitCode::kSuccess)
        return Text(res::IDS_RESULT_DONE);
    if (result == ConverterExitCode::kStopped)
        return Text(res::IDS_RESULT_STOPPED);
    char status[32];
    // Any other result is printed as unsigned hexadecimal, e.g. 26 gives "1a" and -1 gives
    // "ffffffff"; 32 bytes hold every such value.
    std::snprintf(status, sizeof status, "%x", static_cast<unsigned>(result));
    return Text(res::IDS_RESULT_ERROR) + "（Status ： " + status + "）";
}

} // namespace ProgressLines
