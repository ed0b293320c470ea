// textorra-corpus FOLDER: draws the ground-truth corpus into FOLDER (created when missing):
// every PDF with a JSON file beside it that lists its tables' cells and its sentences.

#include "corpus.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: textorra-corpus FOLDER\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        for (const Corpus::CorpusFile& file : Corpus::writeCorpus(argv[1])) {
            std::cout << file.pdfPath << " (" << file.truth.pages.size() << " pages)\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "textorra-corpus: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
