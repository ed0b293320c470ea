/*
 * Runs one conversion of a PDF document into Word, Ichitaro, Excel or text output. runConverter
 * installs the abort handlers, parses the invocation, checks the table folder, and applies
 * resource limits. convert then opens the source, picks a DocumentWriter for the format, and
 * streams its begin, per-page and end output into an AtomicOutputFile. Any failure prints
 * "program: message" on stderr and returns an exit code. Returning early destroys the output
 * object, whose destructor discards the unfinished file, so the target appears only after commit.
 */
#include "converter.h"

#include "abort_signals.h"
#include "atomic_output.h"
#include "converter_environment.h"
#include "document_writer.h"
#include "exit_codes.h"
#include "invocation.h"
#include "options.h"
#include "pdf_text.h"
#include "resource_limits.h"
#include "source_file.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace Converter {
namespace {

int fail(const std::string& program, int code, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    return code;
}

// A wrong password and a forbidden copy both map to the wrong-password code. Opened is not a
// failure and maps to success.
int exitCodeFor(OpenStatus status) {
    switch (status) {
    case OpenStatus::WrongPassword:
    case OpenStatus::CopyForbidden:
        return ExitWrongPassword;
    case OpenStatus::Unreadable:
    case OpenStatus::NotPdf:
        return ExitUnreadableInput;
    case OpenStatus::Opened:
        break;
    }
    return ExitSuccess;
}

bool isWordProcessor(OutputFormat format) {
    return format == OutputFormat::Word || format == OutputFormat::Ichitaro;
}

std::unique_ptr<DocumentWriter> writerFor(OutputFormat format, const ConverterOptions& options,
                                          const std::string& program) {
    switch (format) {
    // Word and Ichitaro both get the RTF writer; only the format flag passed to the rest of the
    // job differs.
    case OutputFormat::Word:
    case OutputFormat::Ichitaro:
        return makeRtfWriter(options);
    case OutputFormat::Excel:
        return makeSpreadsheetWriter(options);
    case OutputFormat::Text:
        break;
    }
    // The program name is captured by value, so the callback stays valid after this function
    // returns.
    return makeTextWriter(options, [program](const std::string& line) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
    });
}

// A page without text (a scan) is written empty, and said so on stderr so that the caller can
// tell the user; line art stays, since a drawing without text is not a scan.
Layout::PageLayout withoutScannedImages(Layout::PageLayout page, const std::string& program) {
    if (!page.hasTextLayer) {
        // page.index counts from zero, so the first page is reported as page 1.
        std::fprintf(stderr, "%s: page %d has no text layer; it is written empty\n",
                     program.c_str(), page.index + 1);
        // Only the images are dropped; the page itself is still written.
        page.images.clear();
    }
    return page;
}

int convert(const Invocation& job, const ConverterOptions& options) {
    const std::string& program = job.programName;
    std::string message;
    const std::unique_ptr<SourceFile> file = SourceFile::open(job.sourcePath, message);
    if (!file) {
        return fail(program, ExitUnreadableInput, message);
    }
    // Checked before the output file is created, so the temporary file cannot end up replacing the
    // document being read.
    if (file->isSameFileAs(job.outputPath)) {
        return fail(program, ExitCannotWriteOutput,
                    job.outputPath + ": is the source document itself; it is not overwritten");
    }
    OpenStatus status = OpenStatus::Opened;
    const std::unique_ptr<PdfSource> source =
        PdfSource::open(*file, options.password, status, message);
    if (!source) {
        return fail(program, exitCodeFor(status), message);
    }
    // A document in which no page can be read fails here, before any output file is created.
    if (source->readablePageCount() == 0) {
        return fail(program, ExitUnreadableInput, job.sourcePath + ": no page could be read");
    }
    const std::unique_ptr<DocumentWriter> writer = writerFor(job.format, options, program);
    // Created only after the source has opened, so an unreadable document leaves no temporary
    // file.
    const std::unique_ptr<AtomicOutputFile> output =
        AtomicOutputFile::create(job.outputPath, message);
    if (!output) {
        return fail(program, ExitCannotWriteOutput, message);
    }
    // Only the word processors place pictures; the others need no image pixels.
    const bool withImages = isWordProcessor(job.format);
    if (!output->write(writer->begin(), message)) {
        return fail(program, ExitCannotWriteOutput, message);
    }
    // Every page up to pageCount is passed to the writer, including any that readablePageCount
    // does not count.
    for (int index = 0; index < source->pageCount(); ++index) {
        const Layout::PageLayout page =
            withoutScannedImages(source->page(index, withImages), program);
        if (!output->write(writer->page(page), message)) {
            return fail(program, ExitCannotWriteOutput, message);
        }
    }
    if (!output->write(writer->end(), message)) {
        return fail(program, ExitCannotWriteOutput, message);
    }
    // What was read must be what the path still names, or the output describes nothing.
    if (!file->unchanged(message)) {
        return fail(program, ExitUnreadableInput, message);
    }
    // Commit comes last, after the source check, so a document changed during reading is never
    // placed at the target.
    if (!output->commit(message)) {
        return fail(program, ExitCannotWriteOutput, message);
    }
    return ExitSuccess;
}

} // namespace

int runConverter(const std::vector<std::string>& args) {
    // Installed first, so a stop request during any later step, including temporary file creation,
    // is handled.
    installAbortHandlers();
    const std::string program = args.empty() ? "converter" : args[0];
    std::string error;
    const std::optional<Invocation> job =
        parseInvocation(args, std::getenv("TXR_COMMAND_KEY"), error);
    if (!job) {
        return fail(program, ExitBadInvocation, error);
    }
    const std::string tables =
        tableFolder(std::getenv("DMC_TBLPATH"), std::getenv("ZDL_DMC_TBLPATH"), args[0]);
    if (!isFolder(tables)) {
        return fail(job->programName, ExitBadInvocation, "table folder not found: " + tables);
    }
    useTemporaryFolderFromEnvironment();
    // The limits take effect before the document is opened. Going over the CPU limit raises
    // SIGXCPU, which the abort handler turns into a conversion failure.
    if (!applyResourceLimits(limitsFromEnvironment(std::getenv("DROPVERTER_CONVERTER_MEMORY_MB"),
                                                   std::getenv("DROPVERTER_CONVERTER_CPU_SECONDS")),
                             error)) {
        return fail(job->programName, ExitConversionFailed, error);
    }
    try {
        // Reading the options happens inside the try block, so an exception thrown there is
        // reported like one from the conversion.
        return convert(*job, readOptionsFromHive());
    } catch (const std::bad_alloc&) {
        return fail(job->programName, ExitConversionFailed,
                    job->sourcePath + ": the document needs more memory than a conversion may use");
    } catch (const std::exception& e) {
        return fail(job->programName, ExitConversionFailed, e.what());
    }
}

} // namespace Converter
