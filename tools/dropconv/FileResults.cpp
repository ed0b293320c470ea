/*
 * Matches the window's queued jobs and refusals back to the files as given. Those results then
 * give the printed reasons and the exit status.
 */
#include "FileResults.h"

#include "RunCommand.h"

#include <algorithm>

namespace Dropconv {

std::vector<CConvertJob> ResultsInGivenOrder(const std::vector<std::string>& files,
                                             const std::vector<CConvertJob>& jobs,
                                             const std::vector<CConvertJob>& refusals) {
    // Both lists keep the drop order, which is the order given.
    std::vector<CConvertJob> results;
    std::size_t nextJob = 0;
    std::size_t nextRefusal = 0;
    // Each cursor advances only on a match, so each list must hold its files as a subsequence of
    // files. For example, files a,b,c with jobs a,c and refusals b yield a, b, c. A file found in
    // neither list at its turn gets a Refused job made here.
    for (const std::string& file : files) {
        if (nextJob < jobs.size() && jobs[nextJob].sourcePath == file) {
            results.push_back(jobs[nextJob++]);
        } else if (nextRefusal < refusals.size() && refusals[nextRefusal].sourcePath == file) {
            results.push_back(refusals[nextRefusal++]);
        } else {
            CConvertJob job;
            job.sourcePath = file;
            job.result.outcome = JobOutcome::Refused;
            job.result.reason = "not taken by the conversion";
            results.push_back(std::move(job));
        }
    }
    return results;
}

void PrintReasons(std::FILE* out, const std::vector<CConvertJob>& results) {
    for (const CConvertJob& job : results)
        if (job.result.outcome != JobOutcome::Converted)
            std::fprintf(out, "dropconv: %s: %s\n", job.sourcePath.c_str(),
                         job.result.reason.c_str());
    std::fflush(out);
}

int ExitCodeOf(const std::vector<CConvertJob>& results) {
    const bool allConverted =
        !results.empty() && std::all_of(results.begin(), results.end(), [](const CConvertJob& j) {
            return j.result.outcome == JobOutcome::Converted;
        });
    return allConverted ? kExitConverted : kExitNotAll;
}

} // namespace Dropconv
