// One page of content written by Inkwright26 and by three independent PDF writers, without
// compression, the whole document saved to memory: 100,000 lines, 100,000 curves, 10,000
// filled rectangles with colour changes and 10,000 short Helvetica strings. Each library's
// time, output size and peak memory (a fresh child process per library) are reported, then
// Inkwright26's ratio to the fastest peer. A second benchmark shows a 1,000-character mixed
// Latin/Japanese string and reports characters per second.
//
//   peer_content_bench [--benchmark_repetitions=N]
#include "inkwright26/PDFContents.h"
#include "keelson/Font.h"
#include "keelson/FontDetails.h"
#include "keelson/PDFDocument.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <hpdf.h>
#include <podofo/podofo.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The parent's environment, copied entry by entry into each child spawned by childPeakMiB.
extern char** environ;

namespace {

// Drawing counts per writer. PER_STROKE batches subpaths: a stroke fires whenever i + 1 is a
// multiple of 1,000, so 100,000 lines or curves end in 100 strokes of 1,000 subpaths each.
constexpr int LINES = 100000;
constexpr int CURVES = 100000;
constexpr int RECTANGLES = 10000;
constexpr int STRINGS = 10000;
constexpr int PER_STROKE = 1000;
// A4 in points; the walk below keeps every point inside it.
constexpr double PAGE_WIDTH = 595;
constexpr double PAGE_HEIGHT = 842;

// The same coordinates for every library: a deterministic walk over the page.
struct Walk {
    // x stays in 20..574.9 because i * 37 % 5550 is 0..5549, then divided by 10. For i = 1, x =
    // 23.7; for i = 200, 7400 % 5550 = 1850 gives x = 205.0. The largest i used is CURVES - 1 + 6,
    // so i * 91 stays near 9.1 million, far inside int.
    double x(int i) const { return 20 + (i * 37 % 5550) / 10.0; }
    // y stays in 20..819.9 because i * 91 % 8000 is divided by 10; for i = 1, y = 29.1.
    double y(int i) const { return 20 + (i * 91 % 8000) / 10.0; }
};

// Ten words, picked by i % 10 in every writer, so all four draw the same text in the same order.
const char* const WORDS[] = {"Hello", "World 12", "Inkwright", "PDF 2026", "Text",
                             "Lorem", "ipsum 7",  "dolor",     "sit amet", "Page 42"};

// Each writer returns the whole saved document.
std::string writeInkwright() {
    Walk w;
    Keelson::PDFDocument document;
    const Keelson::Rectangle page(0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    document.createPage(page);
    // Content builder given the page index 1 and the same rectangle as the page just created; all
    // drawing below goes through it.
    Keelson::PDFContents c(&document, 1, page);
    for (int i = 0; i < LINES; ++i) {
        c.moveTo(static_cast<float>(w.x(i)), static_cast<float>(w.y(i)));
        c.lineTo(static_cast<float>(w.x(i + 1)), static_cast<float>(w.y(i + 1)));
        if ((i + 1) % PER_STROKE == 0)
            c.stroke();
    }
    for (int i = 0; i < CURVES; ++i) {
        c.moveTo(static_cast<float>(w.x(i)), static_cast<float>(w.y(i)));
        c.curveTo(static_cast<float>(w.x(i + 1)), static_cast<float>(w.y(i + 2)),
                  static_cast<float>(w.x(i + 3)), static_cast<float>(w.y(i + 4)),
                  static_cast<float>(w.x(i + 5)), static_cast<float>(w.y(i + 6)));
        if ((i + 1) % PER_STROKE == 0)
            c.stroke();
    }
    for (int i = 0; i < RECTANGLES; ++i) {
        // This builder takes 0..255 channels while the others get the same value divided by 255.0,
        // so all four use one colour. For i = 20 that is (20, 140, 4), since 260 % 256 = 4.
        c.setRGBColorFill(i % 256, (i * 7) % 256, (i * 13) % 256);
        c.rectangle(static_cast<float>(w.x(i)), static_cast<float>(w.y(i)), 12, 8);
        c.fill();
    }
    Keelson::Font font({Keelson::FontDetails::create(&document, "Helvetica")}, 10);
    // The ten words become ICU strings once, before the text loop, so the loop only positions and
    // shows them.
    std::vector<icu::UnicodeString> words;
    for (const char* word : WORDS)
        words.push_back(icu::UnicodeString::fromUTF8(word));
    // One text object holds all 10,000 strings; each is placed by setting the text matrix to its
    // walk point.
    c.beginText();
    c.setFont(&font);
    for (int i = 0; i < STRINGS; ++i) {
        c.setTextMatrix(static_cast<float>(w.x(i)), static_cast<float>(w.y(i)));
        c.showText(words[static_cast<std::size_t>(i % 10)]);
    }
    c.endText();
    c.outputContents();
    std::ostringstream out;
    document.save(out);
    // Calling str() on the rvalue stream (C++20) moves its buffer out instead of copying the
    // output.
    return std::move(out).str();
}

// libharu error handler: prints the error and detail codes, then aborts, so a failing writer stops
// the run instead of being timed as if it had succeeded.
void haruError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
    std::fprintf(stderr, "libharu error %04X (%u)\n", static_cast<unsigned>(error),
                 static_cast<unsigned>(detail));
    std::abort();
}

std::string writeLibharu() {
    Walk w;
    HPDF_Doc pdf = HPDF_New(haruError, nullptr);
    // Streams are left uncompressed, as for the other writers, so output sizes compare raw
    // content.
    HPDF_SetCompressionMode(pdf, HPDF_COMP_NONE);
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
    // Helvetica in WinAnsiEncoding; every entry of WORDS is plain ASCII.
    HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, 10);
    for (int i = 0; i < STRINGS; ++i)
        HPDF_Page_TextOut(page, w.x(i), w.y(i), WORDS[i % 10]);
    HPDF_Page_EndText(page);
    // The document is saved into libharu's in-memory stream and then copied out. The string is
    // sized from the stream size, ReadFromStream sets size to the bytes actually read, and the
    // string is trimmed to that count.
    HPDF_SaveToStream(pdf);
    std::string bytes(HPDF_GetStreamSize(pdf), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    // Frees the document and its stream; bytes already holds the copy.
    HPDF_Free(pdf);
    return bytes;
}

std::string writePodofo() {
    using namespace PoDoFo;
    Walk w;
    // A global default, set again on each call, that leaves every stream written after it
    // unfiltered.
    PdfStream::eDefaultFilter = ePdfFilter_None;
    PdfMemDocument document;
    PdfPage* page = document.CreatePage(PdfRect(0, 0, PAGE_WIDTH, PAGE_HEIGHT));
    PdfPainter painter;
    painter.SetPage(page);
    for (int i = 0; i < LINES; ++i) {
        painter.MoveTo(w.x(i), w.y(i));
        painter.LineTo(w.x(i + 1), w.y(i + 1));
        if ((i + 1) % PER_STROKE == 0)
            painter.Stroke();
    }
    for (int i = 0; i < CURVES; ++i) {
        painter.MoveTo(w.x(i), w.y(i));
        painter.CubicBezierTo(w.x(i + 1), w.y(i + 2), w.x(i + 3), w.y(i + 4), w.x(i + 5),
                              w.y(i + 6));
        if ((i + 1) % PER_STROKE == 0)
            painter.Stroke();
    }
    for (int i = 0; i < RECTANGLES; ++i) {
        painter.SetColor((i % 256) / 255.0, ((i * 7) % 256) / 255.0, ((i * 13) % 256) / 255.0);
        painter.Rectangle(w.x(i), w.y(i), 12, 8);
        painter.Fill();
    }
    // Base-14 Helvetica with WinAnsi encoding, auto-selected rather than loaded from a font file.
    PdfFont* font =
        document.CreateFont("Helvetica", false, PdfEncodingFactory::GlobalWinAnsiEncodingInstance(),
                            PdfFontCache::eFontCreationFlags_AutoSelectBase14, false);
    font->SetFontSize(10);
    painter.SetFont(font);
    for (int i = 0; i < STRINGS; ++i)
        painter.DrawText(w.x(i), w.y(i), WORDS[i % 10]);
    painter.FinishPage();
    PdfRefCountedBuffer buffer;
    PdfOutputDevice device(&buffer);
    document.Write(&device);
    // The length is taken from the output device, which counts the bytes written, not from the
    // buffer.
    return std::string(buffer.GetBuffer(), device.GetLength());
}

// cairo write callback. The closure is the std::string passed in writeCairo; each chunk is
// appended and success is always returned.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string writeCairo() {
    Walk w;
    std::string bytes;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendToString, &bytes, PAGE_WIDTH, PAGE_HEIGHT);
    cairo_t* cr = cairo_create(surface);
    // cairo's y axis points down; the walk stays the same set of points.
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
    // The last rectangle's colour would otherwise still be the source, so text is set back to
    // black.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (int i = 0; i < STRINGS; ++i) {
        cairo_move_to(cr, w.x(i), w.y(i));
        cairo_show_text(cr, WORDS[i % 10]);
    }
    // Order matters here. The context is released first, and finishing the surface writes the
    // remaining output into bytes. bytes is complete only after cairo_surface_finish.
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// One entry per library. name serves three purposes: the suffix after "Document/" in the benchmark
// name, the value of CHILD_VARIABLE in a child, and the key in secondsPerWriter.
struct Writer {
    const char* name;
    std::string (*write)();
};

const Writer WRITERS[] = {
    {"Inkwright26", writeInkwright},
    {"libharu", writeLibharu},
    {"PoDoFo", writePodofo},
    {"cairo", writeCairo},
};

// When this variable is set, main runs as a memory-measuring child instead of running benchmarks.
constexpr const char* CHILD_VARIABLE = "PEER_BENCH_CHILD";

// The peak resident memory (VmHWM) of this process in KiB.
long peakResidentKiB() {
    // Returns -1 if the proc status file can't be opened or has no VmHWM line.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // sscanf returns 1 only on the VmHWM line, whose number is the peak resident size in kB.
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    }
    std::fclose(status);
    return kib;
}

// Peak resident memory in MiB of a fresh copy of this program that writes the page once with
// the named writer ("none": start-up only). The child reports its own high-water mark, since
// the rusage of a spawned child also counts the parent's memory it started from.
double childPeakMiB(const std::string& writer) {
    // The child gets the parent's whole environment plus PEER_BENCH_CHILD=<writer>.
    std::string variable = std::string(CHILD_VARIABLE) + "=" + writer;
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
    // In the child, stdout is the pipe's write end and the read end is closed, so its printf lands
    // in report.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // Spawns this same executable with no arguments; main's child branch returns before any
    // benchmark flag is parsed.
    char self[] = "/proc/self/exe";
    char* arguments[] = {self, nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, self, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end, or read would never see end-of-file after the child
    // exits.
    close(pipeEnds[1]);
    std::string report;
    char chunk[64];
    // Reads until end-of-file; skipped entirely if the spawn failed.
    for (ssize_t count; spawned == 0 && (count = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    // A failed spawn or wait, an abnormal or nonzero exit, or no output at all gives -1.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || report.empty())
        return -1;
    // The child's KiB count, parsed from text such as "48512\n", converted to MiB: 48512 / 1024 =
    // 47.375.
    return std::stod(report) / 1024.0;
}

std::map<std::string, double>& secondsPerWriter() {
    // Function-local static filled by RatioReporter during the runs and read by main afterwards; a
    // std::map, so entries iterate in writer-name order.
    static std::map<std::string, double> seconds;
    return seconds;
}

void writeDocument(benchmark::State& state, const Writer& writer) {
    // size ends as the last iteration's size; every iteration writes the same content.
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = writer.write();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["output_MB"] = static_cast<double>(size) / 1e6;
    // Memory is measured after timing, in two fresh children: one only starts up, the other writes
    // once. The difference is reported, e.g. 60 - 12 = 48 MiB.
    double baseline = childPeakMiB("none");
    state.counters["peak_MiB"] = childPeakMiB(writer.name) - baseline;
}

// The reporter keeps each writer's mean CPU time (steadier than wall time on a shared machine) so
// that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // Plain runs and mean aggregates pass this check, while median, stddev and other
            // aggregates are skipped. Each stored time replaces the earlier one for that writer.
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            for (const auto& writer : WRITERS) {
                // A prefix match, since aggregate names carry a suffix such as "_mean"; the
                // ShowText benchmark matches no writer. CPU time comes in the registered unit,
                // milliseconds, so 250 ms is stored as 0.25 s.
                if (name.rfind(std::string("Document/") + writer.name, 0) == 0)
                    secondsPerWriter()[writer.name] = run.GetAdjustedCPUTime() / 1e3;
            }
        }
        // Console output is produced exactly as without this override.
        ConsoleReporter::ReportRuns(runs);
    }
};

icu::UnicodeString mixedText() {
    // Latin words and Japanese phrases alternating, cut to exactly 1,000 UTF-16 units.
    icu::UnicodeString text;
    const icu::UnicodeString latin = icu::UnicodeString::fromUTF8("Inkwright26 writes text ");
    const icu::UnicodeString japanese = icu::UnicodeString::fromUTF8(
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9"
        "\xE3\x83\x88\xE3\x80\x81");
    // Each pass appends the 24-unit Latin segment and the Japanese segment. The loop stops at
    // 1,000 or more units, and truncate cuts to exactly 1,000, possibly inside a segment.
    while (text.length() < 1000) {
        text.append(latin);
        text.append(japanese);
    }
    text.truncate(1000);
    return text;
}

void ShowMixedText(benchmark::State& state) {
    const icu::UnicodeString text = mixedText();
    const Keelson::Rectangle rectangle(0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    Keelson::PDFDocument document;
    document.createPage(rectangle);
    Keelson::Font font({Keelson::FontDetails::create(&document, "Helvetica"),
                        Keelson::FontDetails::create(&document, "HeiseiKakuGo-W5")},
                       10);
    // Held through a unique_ptr so that the loop can replace it with a fresh builder.
    auto contents = std::make_unique<Keelson::PDFContents>(&document, 1, rectangle);
    contents->setFont(&font);
    int shown = 0;
    for (auto _ : state) {
        contents->showText(text);
        // Every 512th iteration the builder is rebuilt and its font set again, with timing paused,
        // so the rebuild is not measured.
        if (++shown % 512 == 0) {
            // A fresh builder now and then keeps the buffer from growing without end.
            state.PauseTiming();
            contents = std::make_unique<Keelson::PDFContents>(&document, 1, rectangle);
            contents->setFont(&font);
            state.ResumeTiming();
        }
    }
    // Items are UTF-16 units, 1,000 per iteration. chars_per_s is a rate counter, so the benchmark
    // library divides it by the elapsed time.
    state.SetItemsProcessed(state.iterations() * text.length());
    state.counters["chars_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * text.length()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv) {
    // cairo writes its streams uncompressed only in this debugging mode.
    setenv("CAIRO_DEBUG_PDF", "1", 1);
    // Child mode: write once with the named writer ("none" matches no entry), print the peak KiB
    // to the pipe, and exit 0 before any benchmark setup.
    if (const char* child = std::getenv(CHILD_VARIABLE)) {
        for (const auto& writer : WRITERS) {
            if (std::string(child) == writer.name)
                benchmark::DoNotOptimize(writer.write().size());
        }
        std::printf("%ld\n", peakResidentKiB());
        return 0;
    }

    for (const auto& writer : WRITERS) {
        // The lambda captures an element of the static WRITERS array, so the reference stays valid
        // for the whole run.
        benchmark::RegisterBenchmark(
            (std::string("Document/") + writer.name).c_str(),
            [&writer](benchmark::State& state) { writeDocument(state, writer); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ShowText/1000MixedChars", ShowMixedText)
        ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    // Any flag the benchmark library does not recognise ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& seconds = secondsPerWriter();
    // Ratios are printed only if Inkwright26 was timed, e.g. not when a filter excluded it.
    if (seconds.count("Inkwright26") != 0) {
        double fastestPeer = 0;
        std::string fastestName;
        // The fastest peer is the smallest time among the other writers; an empty fastestName
        // means none has been chosen yet.
        for (const auto& [name, time] : seconds) {
            if (name != "Inkwright26" && (fastestName.empty() || time < fastestPeer)) {
                fastestPeer = time;
                fastestName = name;
            }
        }
        std::printf("\nTime relative to Inkwright26 (higher is slower):\n");
        // Each line divides by Inkwright26's time: 0.50 s for libharu against 0.20 s prints 2.50x.
        for (const auto& [name, time] : seconds)
            std::printf("  %-12s %8.3f s  %6.2fx\n", name.c_str(), time,
                        time / seconds["Inkwright26"]);
        // Peer time over Inkwright26's time, so 0.30 / 0.20 prints 1.50; the line is skipped when
        // no peer ran.
        if (!fastestName.empty())
            std::printf("Inkwright26 is %.2fx as fast as the fastest peer (%s).\n",
                        fastestPeer / seconds["Inkwright26"], fastestName.c_str());
        if (seconds.count("libharu") != 0)
            std::printf("Inkwright26 against libharu: %.2fx (target: at least 1.5x).\n",
                        seconds["libharu"] / seconds["Inkwright26"]);
    }
    return 0;
}
