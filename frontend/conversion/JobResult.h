#pragma once

// What became of one dropped file, kept as a value so that callers need not read the progress
// list back.

#include <string>
#include <string_view>

enum class JobOutcome {
    Pending,   // not reached (yet)
    Converted, // the converter ended with 0
    Error,     // the converter ran and reported an error bit
    Stopped,   // stopped by the user, or not reached because the run was stopped
    Cancelled, // a prompt was not confirmed
    Refused,   // refused before any converter ran
};

// "pending", "converted", "error", "stopped", "cancelled" or "refused".
std::string_view OutcomeName(JobOutcome outcome);

struct JobResult {
    JobOutcome outcome = JobOutcome::Pending;
    int exitCode = 0;   // the result the outcome line shows; 0 when no converter ran
    std::string reason; // why the file was not converted; empty when it was
    double seconds = 0; // from the file's first step to its outcome
};

// A converter result (one error bit, as the outcome line shows it) in words.
std::string ConverterResultInWords(int result);

// Why the output could not be written, in the system's words, found by trying to create a file
// in the output's folder; empty when that succeeds.
std::string OutputWriteProblem(const std::string& outputPath);
