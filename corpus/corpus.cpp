/*
 * Writes the corpus's PDFs together with their ground truth, and reads an already written corpus
 * back. Writing runs each drawing function in a fixed order and saves its truth as JSON at the
 * path truthPathFor gives for that PDF. Reading pairs each PDF in the folder with such a file and
 * skips the PDFs that have none.
 */
#include "corpus.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Corpus {

std::vector<CorpusFile> writeCorpus(const std::string& folder) {
    using Drawer = TruthDocument (*)(const std::string&);
    // Each entry pairs an output file name with the function that draws it, and the files come
    // back in this order.
    const std::vector<std::pair<const char*, Drawer>> documents = {
        {"tables.pdf", drawTablesDocument},
        {"article.pdf", drawArticleDocument},
        {"vertical.pdf", drawVerticalDocument},
        {"diagram.pdf", drawDiagramDocument},
    };
    std::vector<CorpusFile> files;
    for (const auto& [name, draw] : documents) {
        CorpusFile file;
        file.pdfPath = folder + "/" + name;
        file.truthPath = truthPathFor(file.pdfPath);
        // The drawer saves the PDF itself and returns its truth, which is then written to the
        // truth path.
        file.truth = draw(file.pdfPath);
        writeTruth(file.truthPath, file.truth);
        files.push_back(file);
    }
    return files;
}

std::vector<CorpusFile> readCorpus(const std::string& folder) {
    std::vector<CorpusFile> files;
    std::error_code error;
    // Because an error code is passed, a missing or unreadable folder yields no entries instead of
    // throwing, and so ends in the empty-corpus error below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        if (entry.path().extension() != ".pdf" || !std::filesystem::exists(truthPathFor(path))) {
            continue;
        }
        CorpusFile file;
        file.pdfPath = path;
        file.truthPath = truthPathFor(path);
        file.truth = readTruth(file.truthPath);
        files.push_back(file);
    }
    if (files.empty()) {
        throw std::runtime_error("no corpus PDF with its ground truth in " + folder);
    }
    // Directory order is unspecified, so sorting by path gives a repeatable order.
    std::sort(files.begin(), files.end(),
              [](const CorpusFile& a, const CorpusFile& b) { return a.pdfPath < b.pdfPath; });
    return files;
}

} // namespace Corpus
