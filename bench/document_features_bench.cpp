// Whole documents with the features real documents need, side by side with libharu and cairo:
//
//  * Mixed/...    the mixed page of peer_content_bench (100,000 lines, 100,000 curves, 10,000
//                 filled rectangles, 10,000 Helvetica strings): Inkwright26 uncompressed, with
//                 Flate at levels 1, 6, 7, 9 and 12, libharu with its compression on, cairo (which
//                 always compresses).
//  * Japanese/... 10,000 lines of mixed Japanese and Latin text in IPAGothic, embedded and
//                 subset: Inkwright26 uncompressed and at levels 1, 6 and 9, libharu (the whole
//                 TrueType font embedded, compressed), cairo (subset, compressed).
//                 The same text in Noto Sans CJK JP (CFF outlines, face 0 of a collection).
//                 "-objectstreams": non-stream objects in object streams, a cross-reference
//                 stream.
//  * Pages/...    N one-line pages: saved whole, or written page by page (startStreaming).
//
// Each benchmark reports the output size and the peak resident memory of a fresh child process
// that writes the document once (minus the start-up of such a process). The Japanese
// benchmarks also report the embedded font program against the whole font file.
//
//   document_features_bench [--benchmark_filter=...]
#include "inkwright26/PDFContents.h"
#include "keelson/Font.h"
#include "keelson/FontDetails.h"
#include "keelson/PDFDocument.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <hpdf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Read by childPeakMiB, which copies the whole environment for the child process it spawns.
extern char** environ;

namespace {

constexpr double PAGE_WIDTH = 595;
constexpr double PAGE_HEIGHT = 842;
constexpr int LINES = 100000;
constexpr int CURVES = 100000;
constexpr int RECTANGLES = 10000;
constexpr int STRINGS = 10000;
constexpr int PER_STROKE = 1000;
constexpr int JAPANESE_LINES = 10000;
constexpr int LINES_PER_PAGE = 60;
const char* const FONT_FILE = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char* const CFF_FONT_FILE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Deterministic walk shared by the three libraries, so every Mixed document draws the same
// geometry. For any i, x stays in 20 to 574.9 and y in 20 to 819.9.
struct Walk {
    double x(int i) const { return 20 + (i * 37 % 5550) / 10.0; }
    double y(int i) const { return 20 + (i * 91 % 8000) / 10.0; }
};

// Picked by i % 10, so every library shows the same sequence of strings.
const char* const WORDS[] = {"Hello", "World 12", "Inkwright", "PDF 2026", "Text",
                             "Lorem", "ipsum 7",  "dolor",     "sit amet", "Page 42"};

// Line i of the Japanese workload: Japanese phrases with Latin words and numbers.
std::string japaneseLine(int i) {
    static const char* const PHRASES[] = {
        "日本語の文書を PDF に書き出します。",
        "埋め込みフォントは使った字形だけを持ちます。",
        "見積書 No. ",
        "合計金額は ",
        "東京都千代田区 Textorra 株式会社 ",
        "ひらがな・カタカナ・漢字と Latin letters を混ぜた行です。"};
    return std::string(PHRASES[i % 6]) + std::to_string(i * 37 % 100000) + " 円 (line " +
           std::to_string(i) + ")";
}

// --- Inkwright26 ----------------------------------------------------------------------------

std::string saved(Keelson::PDFDocument& document) {
    // Serialises to memory, so the reported size does not involve file output.
    std::ostringstream out;
    document.save(out);
    return std::move(out).str();
}

// compression goes straight to setCompression. The jobs pass 0 for the uncompressed file and 1 to
// 12 as levels.
std::string inkwrightMixed(int compression, bool objectStreams = false) {
    Walk w;
    Keelson::PDFDocument document;
    document.setCompression(compression);
    document.setObjectStreams(objectStreams);
    const Keelson::Rectangle page(0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    document.createPage(page);
    Keelson::PDFContents c(&document, 1, page);
    for (int i = 0; i < LINES; ++i) {
        c.moveTo(static_cast<float>(w.x(i)), static_cast<float>(w.y(i)));
        // Each subpath is a single segment from walk point i to point i + 1. A stroke after every
        // PER_STROKE subpaths paints them in batches of 1,000.
        c.lineTo(static_cast<float>(w.x(i + 1)), static_cast<float>(w.y(i + 1)));
        if ((i + 1) % PER_STROKE == 0)
            c.stroke();
    }
    for (int i = 0; i < CURVES; ++i) {
        c.moveTo(static_cast<float>(w.x(i)), static_cast<float>(w.y(i)));
        // The control and end points use walk offsets 1 to 6, so consecutive curves overlap but
        // are not identical.
        c.curveTo(static_cast<float>(w.x(i + 1)), static_cast<float>(w.y(i + 2)),
                  static_cast<float>(w.x(i + 3)), static_cast<float>(w.y(i + 4)),
                  static_cast<float>(w.x(i + 5)), static_cast<float>(w.y(i + 6)));
        if ((i + 1) % PER_STROKE == 0)
            c.stroke();
    }
    for (int i = 0; i < RECTANGLES; ++i) {
        // The components here are integers from 0 to 255. libharu and cairo receive the same
        // values divided by 255.
        c.setRGBColorFill(i % 256, (i * 7) % 256, (i * 13) % 256);
        c.rectangle(static_cast<float>(w.x(i)), static_cast<float>(w.y(i)), 12, 8);
        c.fill();
    }
    Keelson::Font font({Keelson::FontDetails::create(&document, "Helvetica")}, 10);
    std::vector<icu::UnicodeString> words;
    for (const char* word : WORDS)
        words.push_back(icu::UnicodeString::fromUTF8(word));
    // All 10,000 strings go into one text object with the font set once.
    c.beginText();
    c.setFont(&font);
    for (int i = 0; i < STRINGS; ++i) {
        c.setTextMatrix(static_cast<float>(w.x(i)), static_cast<float>(w.y(i)));
        c.showText(words[static_cast<std::size_t>(i % 10)]);
    }
    c.endText();
    // Called after the last drawing operator and before saved(), so the page's content is in the
    // document when it is written.
    c.outputContents();
    return saved(document);
}

std::string inkwrightJapanese(int compression, bool objectStreams = false,
                              const std::string& fontFile = FONT_FILE) {
    Keelson::PDFDocument document;
    document.setCompression(compression);
    document.setObjectStreams(objectStreams);
    Keelson::Font font({Keelson::FontDetails::createFromFile(&document, fontFile)}, 10);
    const Keelson::Rectangle box(0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    // With 60 lines per page, 10,000 lines make 167 pages, and the last page holds 10000 - 166 *
    // 60 = 40 lines.
    for (int first = 0; first < JAPANESE_LINES; first += LINES_PER_PAGE) {
        document.createPage(box);
        // Pages are numbered from 1, as in manyPages, so the count after createPage names the page
        // just added.
        Keelson::PDFContents c(&document, document.getPageCount(), box);
        c.beginText();
        c.setFont(&font);
        for (int i = first; i < std::min(first + LINES_PER_PAGE, JAPANESE_LINES); ++i) {
            c.setTextMatrix(40, static_cast<float>(PAGE_HEIGHT - 40 - 12 * (i - first)));
            c.showText(icu::UnicodeString::fromUTF8(japaneseLine(i)));
        }
        c.endText();
        c.outputContents();
    }
    return saved(document);
}

// --- libharu --------------------------------------------------------------------------------

void haruError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
    // Registered with HPDF_New. Any libharu error is printed and the process aborts, so a job
    // never returns a partial document.
    std::fprintf(stderr, "libharu error %04X (%u)\n", static_cast<unsigned>(error),
                 static_cast<unsigned>(detail));
    std::abort();
}

std::string haruBytes(HPDF_Doc pdf) {
    // Writes the document into libharu's in-memory stream, copies it out and frees the document.
    // The handle must not be used after this call.
    HPDF_SaveToStream(pdf);
    std::string bytes(HPDF_GetStreamSize(pdf), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // Trimmed to the number of bytes the read actually delivered.
    bytes.resize(size);
    HPDF_Free(pdf);
    return bytes;
}

std::string haruMixed() {
    Walk w;
    HPDF_Doc pdf = HPDF_New(haruError, nullptr);
    // HPDF_COMP_ALL turns on compression for all of libharu's stream kinds.
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetWidth(page, PAGE_WIDTH);
    HPDF_Page_SetHeight(page, PAGE_HEIGHT);
    for (int i = 0; i < LINES; ++i) {
        HPDF_Page_MoveTo(page, w.x(i), w.y(i));
        HPDF_Page_LineTo(page, w.x(i + 1), w.y(i + 1));
        if ((i + 1) % PER_STROKE == 0)
            HPDF_Page_Stroke(page);
    }
    for (int i = 0; i < CURVES; ++i) {
        HPDF_Page_MoveTo(page, w.x(i), w.y(i));
        HPDF_Page_CurveTo(page, w.x(i + 1), w.y(i + 2), w.x(i + 3), w.y(i + 4), w.x(i + 5),
                          w.y(i + 6));
        if ((i + 1) % PER_STROKE == 0)
            HPDF_Page_Stroke(page);
    }
    for (int i = 0; i < RECTANGLES; ++i) {
        HPDF_Page_SetRGBFill(page, (i % 256) / 255.0, ((i * 7) % 256) / 255.0,
                             ((i * 13) % 256) / 255.0);
        HPDF_Page_Rectangle(page, w.x(i), w.y(i), 12, 8);
        HPDF_Page_Fill(page);
    }
    HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, 10);
    for (int i = 0; i < STRINGS; ++i)
        HPDF_Page_TextOut(page, w.x(i), w.y(i), WORDS[i % 10]);
    HPDF_Page_EndText(page);
    return haruBytes(pdf);
}

std::string haruJapanese() {
    HPDF_Doc pdf = HPDF_New(haruError, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    // Enables the UTF encodings, so the "UTF-8" encoder below can be requested for the loaded
    // font.
    HPDF_UseUTFEncodings(pdf);
    // Loads the TrueType file and returns the name under which HPDF_GetFont finds it.
    const char* name = HPDF_LoadTTFontFromFile(pdf, FONT_FILE, HPDF_TRUE);
    HPDF_Font font = HPDF_GetFont(pdf, name, "UTF-8");
    for (int first = 0; first < JAPANESE_LINES; first += LINES_PER_PAGE) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, PAGE_WIDTH);
        HPDF_Page_SetHeight(page, PAGE_HEIGHT);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 10);
        for (int i = first; i < std::min(first + LINES_PER_PAGE, JAPANESE_LINES); ++i)
            HPDF_Page_TextOut(page, 40, PAGE_HEIGHT - 40 - 12 * (i - first),
                              japaneseLine(i).c_str());
        HPDF_Page_EndText(page);
    }
    return haruBytes(pdf);
}

// --- cairo ----------------------------------------------------------------------------------

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string cairoMixed() {
    Walk w;
    std::string bytes;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendToString, &bytes, PAGE_WIDTH, PAGE_HEIGHT);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < LINES; ++i) {
        cairo_move_to(cr, w.x(i), w.y(i));
        cairo_line_to(cr, w.x(i + 1), w.y(i + 1));
        if ((i + 1) % PER_STROKE == 0)
            cairo_stroke(cr);
    }
    for (int i = 0; i < CURVES; ++i) {
        cairo_move_to(cr, w.x(i), w.y(i));
        cairo_curve_to(cr, w.x(i + 1), w.y(i + 2), w.x(i + 3), w.y(i + 4), w.x(i + 5), w.y(i + 6));
        if ((i + 1) % PER_STROKE == 0)
            cairo_stroke(cr);
    }
    for (int i = 0; i < RECTANGLES; ++i) {
        cairo_set_source_rgb(cr, (i % 256) / 255.0, ((i * 7) % 256) / 255.0,
                             ((i * 13) % 256) / 255.0);
        cairo_rectangle(cr, w.x(i), w.y(i), 12, 8);
        cairo_fill(cr);
    }
    // Resets the source to black after the last rectangle's fill colour.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (int i = 0; i < STRINGS; ++i) {
        cairo_move_to(cr, w.x(i), w.y(i));
        cairo_show_text(cr, WORDS[i % 10]);
    }
    // bytes is complete only after cairo_surface_finish, which emits the rest of the PDF through
    // appendToString. The string must therefore stay alive until then.
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

std::string cairoJapanese() {
    std::string bytes;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendToString, &bytes, PAGE_WIDTH, PAGE_HEIGHT);
    cairo_t* cr = cairo_create(surface);
    // Unlike the other two libraries, the font is selected by family name through cairo's font
    // lookup, not loaded from FONT_FILE.
    cairo_select_font_face(cr, "IPAGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (int first = 0; first < JAPANESE_LINES; first += LINES_PER_PAGE) {
        for (int i = first; i < std::min(first + LINES_PER_PAGE, JAPANESE_LINES); ++i) {
            // cairo's y axis points down, so 40 + 12 * k gives the same top-down line order as 802
            // - 12 * k in the PDF coordinates used elsewhere.
            cairo_move_to(cr, 40, 40 + 12 * (i - first));
            cairo_show_text(cr, japaneseLine(i).c_str());
        }
        // Ends the current page after each group of up to 60 lines, matching the page split of the
        // other two Japanese jobs.
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// --- Many pages -----------------------------------------------------------------------------

// count pages of one line each, saved whole or written page by page, to path.
void manyPages(int count, bool streamed, const std::string& path) {
    Keelson::PDFDocument document;
    document.setCompression(Keelson::PDFDocument::FAST_COMPRESSION);
    Keelson::Font font({Keelson::FontDetails::create(&document, "Helvetica")}, 12);
    const Keelson::Rectangle box(0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    // In streamed mode, streaming starts before the first page is created, finished pages are
    // flushed after each outputContents, and finishStreaming takes the place of save.
    if (streamed)
        document.startStreaming(path);
    for (int i = 1; i <= count; ++i) {
        document.createPage(box);
        Keelson::PDFContents c(&document, i, box);
        c.beginText();
        c.setFont(&font);
        c.setTextMatrix(72, 720);
        c.showText(icu::UnicodeString::fromUTF8(("Page " + std::to_string(i)).c_str()));
        c.endText();
        c.moveTo(72, 700);
        c.lineTo(500, 700);
        c.stroke();
        c.outputContents();
        if (streamed)
            document.writeFinishedPages();
    }
    if (streamed)
        document.finishStreaming();
    else
        document.save(path);
}

// --- Running --------------------------------------------------------------------------------

// A job returns the document it wrote, or, for documents written to a file, only its size.
struct Output {
    // Empty for jobs that write to a file; size is then set on its own.
    std::string bytes;
    std::size_t size = 0;
    // The constructor is implicit, so a job returning std::string converts to an Output whose size
    // is that string's length.
    Output(std::string written = {}) : bytes(std::move(written)), size(bytes.size()) {}
};
using Job = std::function<Output()>;

// A std::map keeps names sorted, so main registers, and the library runs, the benchmarks in
// alphabetical order.
std::map<std::string, Job>& jobs() {
    static std::map<std::string, Job> all;
    return all;
}

// When this variable is set, main runs only the named job and prints that process's peak memory.
constexpr const char* CHILD_VARIABLE = "FEATURES_BENCH_CHILD";

// Parses the VmHWM line, the resident high-water mark in KiB. It returns -1 if the file cannot be
// opened or no such line is found.
long peakResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    }
    std::fclose(status);
    return kib;
}

// Peak resident memory in MiB of a fresh copy of this program that runs the named job once.
double childPeakMiB(const std::string& job) {
    // The child gets the parent's environment plus CHILD_VARIABLE=job. variable must outlive
    // posix_spawn, because its buffer is passed directly.
    std::string variable = std::string(CHILD_VARIABLE) + "=" + job;
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.push_back(*entry);
    environment.push_back(variable.data());
    environment.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and the child does not keep the
    // read end.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // Re-executes the running binary with no arguments, so the child goes straight to the child
    // branch of main.
    char self[] = "/proc/self/exe";
    char* arguments[] = {self, nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so read reports end of file once the child exits.
    close(pipeEnds[1]);
    std::string report;
    char chunk[64];
    // Collects everything the child prints. This is skipped when the spawn failed.
    for (ssize_t count; spawned == 0 && (count = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    // Any failure gives -1: spawn or wait errors, a signal, a non-zero exit status or no output.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || report.empty())
        return -1;
    // The child prints KiB, so dividing by 1024 gives MiB.
    return std::stod(report) / 1024.0;
}

// The size of the embedded font program of an uncompressed or libharu file: "/Length1" of
// a TrueType program, "/Length" of a bare CFF program.
double fontProgramKB(const std::string& pdf) {
    // The first match in the file wins. Example: "/Length1 123456" gives 123.456, since KB here
    // means 1,000 bytes. It returns -1 when neither pattern occurs.
    std::smatch length;
    if (std::regex_search(pdf, length, std::regex("/Length1 ([0-9]+)")) ||
        std::regex_search(pdf, length,
                          std::regex("<< /Length ([0-9]+) /Subtype /CIDFontType0C >>")))
        return std::stod(length[1].str()) / 1e3;
    return -1;
}

void runJob(benchmark::State& state, const std::string& name) {
    // at throws for an unknown name. main registers only names taken from this map.
    const Job& job = jobs().at(name);
    Output output;
    for (auto _ : state) {
        // Each iteration builds the whole document again. Only the last output is kept for the
        // counters.
        output = job();
        benchmark::DoNotOptimize(output.bytes.data());
    }
    state.counters["output_KB"] = static_cast<double>(output.size) / 1e3;
    // rfind with position 0 tests only for a prefix.
    if (name.rfind("Japanese/", 0) == 0) {
        state.counters["font_program_KB"] = fontProgramKB(output.bytes);
        const bool cff = name.find("NotoCFF") != std::string::npos;
        state.counters["font_file_KB"] =
            static_cast<double>(std::filesystem::file_size(cff ? CFF_FONT_FILE : FONT_FILE)) / 1e3;
    }
    // Runs after timing, spawning two fresh processes. Subtracting the "none" job, which writes
    // nothing, removes the memory of program start-up.
    state.counters["peak_MiB"] = childPeakMiB(name) - childPeakMiB("none");
}

// The process id in the file name keeps runs that overlap from sharing a file.
std::string temporaryPdf() {
    return (std::filesystem::temp_directory_path() /
            ("features-bench-" + std::to_string(getpid()) + ".pdf"))
        .string();
}

void registerJobs() {
    using Keelson::PDFDocument;
    // Baseline for peak_MiB. main skips it when registering benchmarks.
    jobs()["none"] = [] { return Output(); };
    jobs()["Mixed/Inkwright26-uncompressed"] = [] { return inkwrightMixed(0); };
    jobs()["Mixed/Inkwright26-level1"] = [] { return inkwrightMixed(1); };
    jobs()["Mixed/Inkwright26-level6"] = [] { return inkwrightMixed(6); };
    jobs()["Mixed/Inkwright26-level9"] = [] { return inkwrightMixed(9); };
    jobs()["Mixed/Inkwright26-level7"] = [] { return inkwrightMixed(7); };
    jobs()["Mixed/Inkwright26-level12"] = [] { return inkwrightMixed(12); };
    jobs()["Mixed/Inkwright26-level1-objectstreams"] = [] { return inkwrightMixed(1, true); };
    jobs()["Mixed/Inkwright26-level6-objectstreams"] = [] { return inkwrightMixed(6, true); };
    jobs()["Mixed/Inkwright26-level9-objectstreams"] = [] { return inkwrightMixed(9, true); };
    jobs()["Mixed/libharu-compressed"] = haruMixed;
    jobs()["Mixed/cairo"] = cairoMixed;
    jobs()["Japanese/Inkwright26-uncompressed"] = [] { return inkwrightJapanese(0); };
    jobs()["Japanese/Inkwright26-level1"] = [] { return inkwrightJapanese(1); };
    jobs()["Japanese/Inkwright26-level6"] = [] { return inkwrightJapanese(6); };
    jobs()["Japanese/Inkwright26-level9"] = [] { return inkwrightJapanese(9); };
    jobs()["Japanese/Inkwright26-level6-objectstreams"] = [] { return inkwrightJapanese(6, true); };
    jobs()["Japanese/Inkwright26-NotoCFF-uncompressed"] = [] {
        return inkwrightJapanese(0, false, CFF_FONT_FILE);
    };
    jobs()["Japanese/Inkwright26-NotoCFF-level6"] = [] {
        return inkwrightJapanese(6, false, CFF_FONT_FILE);
    };
    jobs()["Japanese/libharu-compressed"] = haruJapanese;
    jobs()["Japanese/cairo"] = cairoJapanese;
    // Six Pages jobs: each of the three page counts, written whole or streamed.
    for (int count : {10000, 50000, 100000}) {
        for (bool streamed : {false, true}) {
            std::string name =
                std::string("Pages/") + (streamed ? "streamed/" : "whole/") + std::to_string(count);
            // count and streamed are captured by value. The file is deleted once its size is read,
            // so bytes stays empty.
            jobs()[name] = [count, streamed] {
                std::string path = temporaryPdf();
                manyPages(count, streamed, path);
                Output output;
                output.size = std::filesystem::file_size(path);
                std::filesystem::remove(path);
                return output;
            };
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    registerJobs();
    // Child mode: one untimed run of the job. The VmHWM value goes to standard output, which is
    // the parent's pipe, and the process exits before the benchmark library starts.
    if (const char* child = std::getenv(CHILD_VARIABLE)) {
        benchmark::DoNotOptimize(jobs().at(child)().size);
        std::printf("%ld\n", peakResidentKiB());
        return 0;
    }
    for (const auto& [name, job] : jobs()) {
        if (name == "none")
            continue;
        auto* benchmark = benchmark::RegisterBenchmark(
            name.c_str(), [name = name](benchmark::State& state) { runJob(state, name); });
        benchmark->Unit(benchmark::kMillisecond);
        // The Pages jobs run exactly one iteration each.
        if (name.rfind("Pages/", 0) == 0)
            benchmark->Iterations(1);
    }
    // The benchmarks are registered before Initialize, so --benchmark_filter can select among
    // them.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
