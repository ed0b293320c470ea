/*
 * Writes a document to a file while it is still being built. startStreaming opens a temporary file
 * and writes the header. writeFinishedPages writes each page added since its last call, together
 * with the page's content streams, and then releases them. finishStreaming writes the remaining
 * pages, resolves destinations, runs the save steps, writes every object not yet written and the
 * file's end, and commits the file. The two later calls throw unless startStreaming came first,
 * and a second start is refused once any page has been written.
 */
#include "StreamingOutput.h"
#include "keelson/PDFArray.h"
#include "keelson/PDFDocument.h"

#include <stdexcept>

namespace Keelson {
namespace {

// The content streams of a page: one reference or an array of them.
std::vector<PDFIndirect*> contentStreams(const PDFPage& page) {
    std::vector<PDFIndirect*> streams;
    PDFObject* contents = page.getObject("/Contents");
    // A /Contents that is absent or is neither a reference nor an array gives no streams; array
    // entries that are not references are skipped.
    if (auto* single = dynamic_cast<PDFIndirect*>(contents)) {
        streams.push_back(single);
    } else if (auto* array = dynamic_cast<PDFArray*>(contents)) {
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (auto* stream = dynamic_cast<PDFIndirect*>(array->get(i)))
                streams.push_back(stream);
        }
    }
    return streams;
}

} // namespace

void PDFDocument::startStreaming(const std::string& path) {
    if (streaming_)
        throw std::logic_error("The document is being written to a file already.");
    if (pagesWritten_ > 0)
        throw std::logic_error("The document's pages have been written to a file already.");
    streaming_ = std::make_unique<detail::StreamingOutput>(path);
    streaming_->output.writeHeader();
    if (!streaming_->file.stream())
        streaming_->file.fail("the file cannot be written.");
}

void PDFDocument::writeFinishedPages() {
    if (!streaming_)
        throw std::logic_error("writeFinishedPages needs startStreaming first.");
    detail::PDFFileOutput& output = streaming_->output;
    // The loop resumes at pagesWritten_, so each page is written once however often this is
    // called.
    for (; pagesWritten_ < pages_.size(); ++pagesWritten_) {
        PDFIndirect& reference = *pages_[pagesWritten_];
        auto* page = static_cast<PDFPage*>(reference.getObject());
        std::vector<PDFSmartPtr<PDFIndirect>> written;
        for (PDFIndirect* stream : contentStreams(*page)) {
            // A stream already written, for example one shared with an earlier page, or one owned
            // by another document, is neither written again nor released.
            if (!output.isWritten(stream->getObjectNumber()) && stream->getOwner() == this) {
                output.writeObject(*stream, compression_);
                written.emplace_back(stream);
            }
        }
        output.writeObject(reference, compression_);
        // Written objects are freed; of a content stream not even the reference is kept.
        for (auto& stream : written) {
            stream->detach();
            // Slot n-1 holds object number n; finishStreaming later skips the emptied slot.
            objects_[static_cast<std::size_t>(stream->getObjectNumber() - 1)].reset();
        }
        reference.detach();
    }
    if (!streaming_->file.stream())
        streaming_->file.fail("the file cannot be written.");
}

void PDFDocument::finishStreaming() {
    if (!streaming_)
        throw std::logic_error("finishStreaming needs startStreaming first.");
    writeFinishedPages();
    // Destinations and save steps run after the last page and before the remaining objects, so the
    // objects written below already hold what these steps set.
    resolveDestinations();
    for (const auto& step : saveSteps_)
        step();
    detail::PDFFileOutput& output = streaming_->output;
    if (objectStreams_) {
        detail::writeRestWithObjectStreams(output, objects_, *catalog_, compression_,
                                           infoDictionary_.get());
    } else {
        for (const auto& object : objects_) {
            if (object && !output.isWritten(object->getObjectNumber()))
                output.writeObject(*object, compression_);
        }
        output.writeEnd(objects_.size(), *catalog_, infoDictionary_.get());
    }
    streaming_->file.commit();
    streaming_.reset();
}

} // namespace Keelson
