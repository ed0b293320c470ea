#include "conversion/OutputPlanning.h"

#include <platform/file_start.h>
#include <platform/path_helpers.h>

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kSignature = "%PDF";
// A MacBinary header puts the signature behind 128 bytes of its own.
constexpr std::size_t kHeaderSize = 128;

bool HasPdfExtension(const std::string& path) {
    const std::string extension = Platform::SplitPath(path).extension;
    constexpr std::string_view kExtension = ".pdf";
    return std::ranges::equal(extension, kExtension, [](char got, char expected) {
        return (got >= 'A' && got <= 'Z' ? got - 'A' + 'a' : got) == expected;
    });
}

bool SignatureAt(const std::string& bytes, std::size_t offset) {
    return bytes.size() >= offset + kSignature.size() &&
           std::string_view(bytes).substr(offset, kSignature.size()) == kSignature;
}

} // namespace

bool IsPdfFile(const std::string& path) {
    const Platform::FileStart start =
        Platform::readFileStart(path, kHeaderSize + kSignature.size());
    switch (start.kind) {
    case Platform::FileKind::Unopenable:
    case Platform::FileKind::Directory:
        return HasPdfExtension(path);
    case Platform::FileKind::Regular:
        return SignatureAt(start.bytes, 0) || SignatureAt(start.bytes, kHeaderSize);
    case Platform::FileKind::Other:
        break;
    }
    return false;
}

bool CheckPdfAndPlanOutput(CConvertJob& job, int formatIndex) {
    job.isPdf = 0;
    if (IsPdfFile(job.sourcePath))
        job.isPdf = 1;

    const Platform::PathParts parts = Platform::SplitPath(job.sourcePath);
    job.baseName = parts.baseName;
    job.sourceExtension = parts.extension;

    const ConvertFormat* format = FindConvertFormat(formatIndex);
    if (format == nullptr)
        return false;
    job.outputExtension = format->outputExtension;
    job.converterExecutable = format->converterExecutable;

    if (job.sameFolder) {
        job.outputPath = parts.folder + job.baseName + job.outputExtension;
    } else {
        // The folder list keeps folders with their separator; one typed without it still
        // names the folder, not a prefix of the file name.
        std::string folder = job.outputFolder;
        if (!folder.empty())
            Platform::AppendBackslash(folder);
        job.outputPath = folder + job.baseName + job.outputExtension;
    }
    return job.isPdf != 0;
}
