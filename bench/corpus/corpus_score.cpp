// corpus-score: converts the ground-truth corpus with our converters and the peers in one run
// and prints, for each, cell accuracy, reading-order accuracy and pages per second.
//
//   corpus-score [--work FOLDER] [--corpus FOLDER] [--only xls,txt,doc,pdftotext,libreoffice]
//                [--converters FOLDER] [--scripts FOLDER] [--details]
//
// Without --corpus the corpus is drawn into the work folder first; without --work a new
// folder under the temporary folder is used (and printed, so the outputs can be looked at).

#include "contestants.h"

#include <corpus.h>
#include <scores.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#ifndef DROPVERTER_CONVERTER_FOLDER
#error "DROPVERTER_CONVERTER_FOLDER must name the build-tree installation folder"
#endif
#ifndef TEXTORRA_CORPUS_SCRIPTS
#error "TEXTORRA_CORPUS_SCRIPTS must name the folder of xls_cells.py and lo_frames.py"
#endif

namespace {

using CorpusBench::Contestant;

struct Arguments {
    std::string work;
    std::string corpus;
    // Build-time folders, replaced by --converters and --scripts.
    std::string converters = DROPVERTER_CONVERTER_FOLDER;
    std::string scripts = TEXTORRA_CORPUS_SCRIPTS;
    std::vector<Contestant> contestants = CorpusBench::allContestants();
    bool details = false;
};

std::vector<Contestant> parseContestants(const std::string& list) {
    // Short names accepted by --only.
    const std::map<std::string, Contestant> names = {
        {"xls", Contestant::OurWorkbook},
        {"txt", Contestant::OurText},
        {"doc", Contestant::OurWord},
        {"pdftotext", Contestant::PdftotextLayout},
        {"libreoffice", Contestant::LibreOfficeImport}};
    std::vector<Contestant> chosen;
    std::istringstream items(list);
    std::string item;
    // Each comma-separated item must be a known name: "xls,,txt" throws on the empty item,
    // "xls,xls" runs that contestant twice, and an empty list gives no contestants and so no rows.
    while (std::getline(items, item, ',')) {
        const auto found = names.find(item);
        if (found == names.end()) {
            throw std::invalid_argument("unknown contestant " + item);
        }
        chosen.push_back(found->second);
    }
    return chosen;
}

Arguments parseArguments(int argc, char** argv) {
    Arguments arguments;
    // Every option except --details takes the next argument as its value; a repeated option keeps
    // its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--details") {
            arguments.details = true;
            continue;
        }
        // A value-taking option as the last argument throws rather than reading past argv.
        if (i + 1 >= argc) {
            throw std::invalid_argument("missing value after " + name);
        }
        const std::string value = argv[++i];
        if (name == "--work") {
            arguments.work = value;
        } else if (name == "--corpus") {
            arguments.corpus = value;
        } else if (name == "--only") {
            arguments.contestants = parseContestants(value);
        } else if (name == "--converters") {
            arguments.converters = value;
        } else if (name == "--scripts") {
            arguments.scripts = value;
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    return arguments;
}

std::string newWorkFolder() {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp != nullptr ? temp : "/tmp") + "/corpus-score-XXXXXX";
    // mkdtemp fills in the XXXXXX in place; on failure the message shows the pattern it was given.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a work folder under " + pattern);
    }
    return pattern;
}

struct Totals {
    Corpus::Score score;
    int pages = 0;
    // Sums each program's own time as reported by run, not the time spent reading outputs back.
    double seconds = 0;
    std::vector<std::string> errors;
};

// Only used with --details: prints, for each truth table, how many of its cells the output holds.
void printTables(const Corpus::TruthDocument& truth, const Corpus::FoundOutput& output) {
    for (const Corpus::TruthPage& page : truth.pages) {
        for (const Corpus::TruthTable& table : page.tables) {
            std::printf("    page %d table %-12s cells %d/%zu\n", page.number, table.name.c_str(),
                        Corpus::cellsFound(table, output), table.cells.size());
        }
    }
}

void printRow(const std::string& name, const Totals& totals) {
    std::printf("%-24s %5d/%-5d %6.3f  %4d/%-4d %6.3f  %5d %8.2f %8.2f\n", name.c_str(),
                totals.score.cellsFound, totals.score.cells, totals.score.cellAccuracy(),
                totals.score.sentencesInOrder, totals.score.sentences,
                totals.score.readingOrderAccuracy(), totals.pages, totals.seconds,
                totals.seconds > 0 ? totals.pages / totals.seconds : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    try {
        Arguments arguments = parseArguments(argc, argv);
        if (arguments.work.empty()) {
            arguments.work = newWorkFolder();
        }
        std::filesystem::create_directories(arguments.work);
        std::vector<Corpus::CorpusFile> corpus;
        // Without --corpus a fresh corpus is drawn into the work folder; otherwise an existing one
        // is read.
        if (arguments.corpus.empty()) {
            const std::string folder = arguments.work + "/corpus";
            std::filesystem::create_directories(folder);
            corpus = Corpus::writeCorpus(folder);
        } else {
            corpus = Corpus::readCorpus(arguments.corpus);
        }
        std::cout << "work folder: " << arguments.work << "\n";

        // Constructed after the corpus exists and before any contestant runs, since it sets up the
        // private hive the converters use.
        CorpusBench::ContestantRunner runner(
            {arguments.work, arguments.converters, arguments.scripts});
        std::printf("%-24s %11s %6s  %9s %6s  %5s %8s %8s\n", "contestant", "cells", "acc",
                    "sentences", "order", "pages", "seconds", "pages/s");
        for (Contestant contestant : arguments.contestants) {
            Totals totals;
            for (const Corpus::CorpusFile& file : corpus) {
                const CorpusBench::ContestantRun run = runner.run(contestant, file.pdfPath);
                // Pages and seconds are added even when the run failed, so a failure still counts
                // in the totals.
                totals.pages += static_cast<int>(file.truth.pages.size());
                totals.seconds += run.seconds;
                // The score is first filled with the truth's totals and nothing found, so a file
                // that fails adds its cells and sentences as missed instead of vanishing: two
                // tables of 10 cells and 5 sentences add 20 cells and 5 sentences, none found or
                // in order.
                Corpus::Score score;
                for (const Corpus::TruthPage& page : file.truth.pages) {
                    for (const Corpus::TruthTable& table : page.tables) {
                        score.cells += static_cast<int>(table.cells.size());
                    }
                    score.sentences += static_cast<int>(page.sentences.size());
                }
                try {
                    // A failed run goes through the same catch as an unreadable output, so both
                    // are recorded the same way.
                    if (!run.ok) {
                        throw std::runtime_error(run.error);
                    }
                    const Corpus::FoundOutput output = runner.read(contestant, run);
                    // Replaces the zero-found score only when the output could be read.
                    score = Corpus::scoreDocument(file.truth, output);
                    if (arguments.details) {
                        printTables(file.truth, output);
                    }
                } catch (const std::exception& error) {
                    // Errors are collected and printed under the contestant's row rather than
                    // stopping the run.
                    totals.errors.push_back(Corpus::fileNameOf(file.pdfPath) + ": " + error.what());
                }
                if (arguments.details) {
                    std::printf("  %-22s cells %d/%d, sentences in order %d/%d\n",
                                Corpus::fileNameOf(file.pdfPath).c_str(), score.cellsFound,
                                score.cells, score.sentencesInOrder, score.sentences);
                }
                // Each file's score is added whether or not it failed.
                totals.score += score;
            }
            printRow(CorpusBench::contestantName(contestant), totals);
            for (const std::string& error : totals.errors) {
                std::printf("  error: %s\n", error.c_str());
            }
        }
    } catch (const std::exception& error) {
        // Any exception that reaches here, such as a bad option or a failed corpus write, ends the
        // whole run with exit code 1.
        std::cerr << "corpus-score: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
