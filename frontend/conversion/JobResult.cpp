/*
 * Puts job outcomes and converter results into words, and finds why an output could not be written
 * by trying to create a throwaway file beside it.
 */
#include "conversion/JobResult.h"

#include "launcher/ConverterExitCode.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

std::string_view OutcomeName(JobOutcome outcome) {
    switch (outcome) {
    case JobOutcome::Pending:
        return "pending";
    case JobOutcome::Converted:
        return "converted";
    case JobOutcome::Error:
        return "error";
    case JobOutcome::Stopped:
        return "stopped";
    case JobOutcome::Cancelled:
        return "cancelled";
    case JobOutcome::Refused:
        return "refused";
    }
    // Reached only for a value outside the enumerators, which then reads as pending.
    return "pending";
}

namespace {

std::string_view BitInWords(int result) {
    // Only exact values match, so a result with two bits set falls to the unknown-error text.
    switch (result) {
    case ConverterExitCode::kCannotWriteOutput:
        return "the converter could not write the output";
    case 0x08:
        return "the converter could not convert the text";
    case ConverterExitCode::kFailed:
        return "the converter could not be started, or was started wrongly";
    case ConverterExitCode::kStopped:
        return "stopped";
    case 0x40:
        return "the converter could not read the source: missing, not a PDF or damaged";
    case 0x80:
        return "wrong password, or the document forbids copying its text";
    default:
        return "the converter reported an unknown error";
    }
}

} // namespace

std::string ConverterResultInWords(int result) {
    char status[32];
    // The status is the result in hex, e.g. 0x40 gives "status 40"; a negative result prints as
    // its unsigned value.
    std::snprintf(status, sizeof status, "%x", static_cast<unsigned>(result));
    return std::string(BitInWords(result)) + " (status " + status + ")";
}

std::string OutputWriteProblem(const std::string& outputPath) {
    const std::size_t slash = outputPath.rfind('/');
    // A path without a slash probes the working folder.
    const std::string folder = slash == std::string::npos ? "./" : outputPath.substr(0, slash + 1);
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string probe = folder + ".dropverter-write-test-" + std::to_string(stamp);
    // "x" fails rather than opening an existing file, so nothing already there is touched.
    std::FILE* file = std::fopen(probe.c_str(), "wbx");
    if (file == nullptr)
        return folder + ": " + std::strerror(errno);
    std::fclose(file);
    std::remove(probe.c_str());
    return {};
}
