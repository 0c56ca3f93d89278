// VIVU import and export in items per second, on a packet-sized text (a
// round start with four players, a few dozen items), a script-sized one (a
// resource script of a few hundred items in chunks) and flat lists of
// growing length, whose rate must stay flat as they grow; and in bytes per
// second on documents of 1 to 36 MB, imported and imported then freed,
// beside rapidjson parsing the same records as JSON where it is installed
// (a longer text: JSON spends more bytes on a record; the ratio lines
// compare the time for the same records).
//
//   build-rel/bench/vivu --benchmark_filter=MB --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#if CASINO_HAVE_RAPIDJSON
#include <rapidjson/document.h>
#endif

#include "BenchRatio.h"
#include "ThreadCpuClock.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

void BuildPacket(CKCBL& doc)
{
    static const long s_bets[] = {5, 10, 0, 25, 100};
    static const long s_cards[] = {12, 25, 51, 7, 33};
    static const char* const s_names[] = {"Ann Lee", "Bob", "Carla", "Dieter"};
    doc.NewItem("Command", KSTRING, "NewRound", KEND);
    doc.NewItem("TimeOut", KLONG, 30, KEND);
    doc.NewItem("ServerTime", KULONG, 4000000000ul, KEND);
    for (long seat = 0; seat < 4; ++seat) {
        doc.NewChunk(KSTRING, "PlayerData", KSTRING, s_names[seat], KLONG, 1000 + seat, KLONG, seat, KEND);
        doc.NewItem("Cash", KDOUBLE, 250.5 * (seat + 1), KEND);
        doc.NewItem("Bets", KLONGARRAY, 5, s_bets, KEND);
        doc.NewItem("Cards", KLONGARRAY, 5, s_cards, KEND);
        doc.NewItem("Vip", KBOOL, seat == 2, KEND);
        doc.NewItem("Status", KSTRING, "playing", KLONG, seat * 7, KEND);
        doc.ExitChunk();
    }
    doc.NewItem("Message", KSTRING, "Dealer says \"place your bets\"", KEND);
}

void BuildScript(CKCBL& doc)
{
    char name[64];
    char text[128];
    doc.NewItem("; script", KEND);
    doc.NewChunk(KSTRING, "Defines", KEND);
    for (long i = 0; i < 120; ++i) {
        std::snprintf(name, sizeof(name), "IDC_CONTROL_%ld", i);
        doc.NewItem(name, KLONG, 3000 + i, KEND);
    }
    doc.ExitChunk();
    doc.NewChunk(KSTRING, "Strings", KEND);
    for (long i = 0; i < 120; ++i) {
        std::snprintf(name, sizeof(name), "%ld", 10000 + i);
        std::snprintf(text, sizeof(text), "Text number %ld of the casino, with \"quotes\"\tand a tab", i);
        doc.NewItem(name, KSTRING, text, KEND);
    }
    doc.ExitChunk();
    for (long w = 0; w < 12; ++w) {
        std::snprintf(name, sizeof(name), "Window%ld", w);
        doc.NewChunk(KSTRING, "Window", KSTRING, name, KEND);
        doc.NewItem("Pos", KLONG, 100, KLONG, 80, KEND);
        doc.NewItem("Size", KLONG, 640, KLONG, 480, KEND);
        for (long c = 0; c < 5; ++c) {
            doc.NewChunk(KSTRING, "Control", KSTRING, "Button", KLONG, 3000 + c, KEND);
            doc.NewItem("Pos", KLONG, 10 * c, KLONG, 440, KEND);
            doc.NewItem("Text", KSTRING, "OK", KSTRING, "; the button's text", KEND);
            doc.ExitChunk();
        }
        doc.ExitChunk();
    }
}

long CountList(CKCBL& doc)
{
    long count = 0;
    for (doc.FirstItem(); doc.ItemExists(); doc.NextItem(0)) {
        ++count;
        if (doc.EnterChunk()) {
            count += CountList(doc);
            doc.ExitChunk();
        }
    }
    return count;
}

long CountItems(CKCBL& doc)
{
    doc.MainChunk();
    return CountList(doc);
}

std::string TextOf(CKCBL& doc)
{
    long size = 0;
    doc.ExportSize(&size);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    doc.Export(text.data(), size + 1, &size, 0);
    text.resize(static_cast<size_t>(size));
    return text;
}

void RunImport(benchmark::State& state, void (*build)(CKCBL&))
{
    xEnsureProcessGlobals();
    CKCBL source;
    build(source);
    const std::string text = TextOf(source);
    const long items = CountItems(source);
    CKCBL doc;
    for (auto _ : state) {
        if (!doc.Import(text.c_str(), static_cast<long>(text.size())))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(doc.GetCurKeyword());
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void RunExport(benchmark::State& state, void (*build)(CKCBL&))
{
    xEnsureProcessGlobals();
    CKCBL doc;
    build(doc);
    const long items = CountItems(doc);
    long size = 0;
    doc.ExportSize(&size);
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    for (auto _ : state) {
        long written = 0;
        if (!doc.Export(buffer.data(), size + 1, &written, 0))
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

void BM_ImportPacket(benchmark::State& state)
{
    RunImport(state, BuildPacket);
}

void BM_ExportPacket(benchmark::State& state)
{
    RunExport(state, BuildPacket);
}

void BM_ImportScript(benchmark::State& state)
{
    RunImport(state, BuildScript);
}

void BM_ExportScript(benchmark::State& state)
{
    RunExport(state, BuildScript);
}

// Building a packet item by item, as a table does before each send.
void BM_BuildPacket(benchmark::State& state)
{
    xEnsureProcessGlobals();
    CKCBL probe;
    BuildPacket(probe);
    const long items = CountItems(probe);
    CKCBL doc;
    for (auto _ : state) {
        doc.Free();
        BuildPacket(doc);
    }
    state.SetItemsProcessed(state.iterations() * items);
}

// Reading a received packet: find each item and convert its values.
void BM_ReadPacket(benchmark::State& state)
{
    xEnsureProcessGlobals();
    CKCBL doc;
    BuildPacket(doc);
    long timeOut = 0;
    unsigned long serverTime = 0;
    double cash = 0;
    long bets[5];
    char name[32];
    for (auto _ : state) {
        doc.MainChunk();
        doc.FirstItem();
        doc.GetItem("TimeOut", KLONG, &timeOut, KEND);
        doc.GetItem("ServerTime", KULONG, &serverTime, KEND);
        doc.FirstItem();
        doc.RestartMode(0);
        while (doc.FindSubChunk("PlayerData")) {
            doc.GetItem(nullptr, KSTRING, sizeof(name), name, KEND);
            doc.EnterChunk();
            doc.GetItem("Cash", KDOUBLE, &cash, KEND);
            doc.GetItem("Bets", KLONGARRAY, 5, bets, KEND);
            doc.ExitChunk();
            doc.NextItem(0);
        }
        doc.RestartMode(1);
        benchmark::DoNotOptimize(cash);
    }
    state.SetItemsProcessed(state.iterations() * 14);
}

std::string FlatText(long items)
{
    std::string text;
    char line[128];
    for (long i = 0; i < items; ++i) {
        std::snprintf(line, sizeof(line), "Item%ld = %ld, \"text %ld\", { 1, 2, 3}\n", i, i, i);
        text += line;
    }
    return text;
}

// One long list: the rate per item must not fall as the list grows.
void BM_ImportFlat(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const std::string text = FlatText(state.range(0));
    CKCBL doc;
    for (auto _ : state)
        doc.Import(text.c_str(), static_cast<long>(text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExportFlat(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const std::string text = FlatText(state.range(0));
    CKCBL doc;
    doc.Import(text.c_str(), static_cast<long>(text.size()));
    long size = 0;
    doc.ExportSize(&size);
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    for (auto _ : state) {
        long written = 0;
        doc.Export(buffer.data(), size + 1, &written, 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A large document: players' chunks with numbers, texts, arrays and
// comments, and flat items between them; records of these until the text is
// about `bytes` long.
struct TLargeText {
    std::string text;
    long records = 0;
};

const TLargeText& LargeText(size_t bytes)
{
    static TLargeText s_large;
    static size_t s_bytes = 0;
    if (s_bytes == bytes)
        return s_large;
    s_large = TLargeText {};
    char block[512];
    for (long i = 0; s_large.text.size() < bytes; ++i) {
        std::snprintf(block, sizeof(block),
            "{ = PlayerData, \"Player %ld\", %ld\n"
            "    Cash = %ld.500000\n"
            "    Bets = { 5, 10, 0, 25, %ld}\n"
            "    Status = playing, %ld\t\t; seat\n"
            "    Text = \"Line %ld of the casino, with \\\"quotes\\\"\\tand a tab\"\n"
            "}\n"
            "Item%ld = %ld, \"text %ld\", { 1, 2, 3}\n",
            i, 1000 + i, 250 + i, i % 500, i % 8, i, i, i, i);
        s_large.text += block;
        s_large.records = i + 1;
    }
    s_bytes = bytes;
    return s_large;
}

// The same records as LargeText(bytes) as JSON, for rapidjson: the same
// content, so that both parsers are timed on the same work. JSON spends more
// bytes on a record (quoted keys, brackets), so its text is longer.
const std::string& LargeJson(size_t bytes)
{
    static std::string s_text;
    static size_t s_bytes = 0;
    if (s_bytes == bytes)
        return s_text;
    const long records = LargeText(bytes).records;
    s_text.clear();
    s_text += '[';
    char block[512];
    for (long i = 0; i < records; ++i) {
        std::snprintf(block, sizeof(block),
            "%s{\"PlayerData\": [\"Player %ld\", %ld],\n"
            "    \"Cash\": %ld.500000,\n"
            "    \"Bets\": [5, 10, 0, 25, %ld],\n"
            "    \"Status\": [\"playing\", %ld, \"; seat\"],\n"
            "    \"Text\": \"Line %ld of the casino, with \\\"quotes\\\"\\tand a tab\"},\n"
            "{\"Item%ld\": [%ld, \"text %ld\", [1, 2, 3]]}\n",
            i == 0 ? "" : ",", i, 1000 + i, 250 + i, i % 500, i % 8, i, i, i, i);
        s_text += block;
    }
    s_text += "]";
    s_bytes = bytes;
    return s_text;
}

// Import alone: the previous document is freed outside the timed part.
void BM_ImportMB(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const std::string& text = LargeText(static_cast<size_t>(state.range(0)) << 20).text;
    CKCBL doc;
    // One read first, untimed: the steady state of a document read again and
    // again, not the process's first touch of the memory it needs.
    if (!doc.Import(text.c_str(), static_cast<long>(text.size())))
        state.SkipWithError("import failed");
    doc.Free();
    for (auto _ : state) {
        if (!doc.Import(text.c_str(), static_cast<long>(text.size())))
            state.SkipWithError("import failed");
        state.PauseTiming();
        doc.Free();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ImportFreeMB(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const std::string& text = LargeText(static_cast<size_t>(state.range(0)) << 20).text;
    for (auto _ : state) {
        CKCBL doc;
        if (!doc.Import(text.c_str(), static_cast<long>(text.size())))
            state.SkipWithError("import failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

#if CASINO_HAVE_RAPIDJSON
void BM_RapidJsonParseMB(benchmark::State& state)
{
    const std::string& text = LargeJson(static_cast<size_t>(state.range(0)) << 20);
    std::optional<rapidjson::Document> doc;
    doc.emplace();
    if (doc->Parse(text.c_str(), text.size()).HasParseError())
        state.SkipWithError("parse failed");
    doc.reset();
    for (auto _ : state) {
        doc.emplace();
        if (doc->Parse(text.c_str(), text.size()).HasParseError())
            state.SkipWithError("parse failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The import and rapidjson's parse of the same records in turn within each
// iteration (each read freed outside the timed part), so that a machine
// whose load drifts compares like with like: both rates (processor time), in
// bytes and in records, and how many times longer the import takes for the
// same records.
void BM_ImportRatioMB(benchmark::State& state)
{
    xEnsureProcessGlobals();
    const TLargeText& large = LargeText(static_cast<size_t>(state.range(0)) << 20);
    const std::string& text = large.text;
    const std::string& json = LargeJson(static_cast<size_t>(state.range(0)) << 20);
    CKCBL doc;
    std::optional<rapidjson::Document> parsed;
    double importSeconds = 0;
    double parseSeconds = 0;
    // One of each first, untimed: both in their steady state.
    for (int round = -1; round < 0 || state.KeepRunning(); ++round) {
        const double t0 = xBenchThreadCpuSeconds();
        if (!doc.Import(text.c_str(), static_cast<long>(text.size())))
            state.SkipWithError("import failed");
        const double t1 = xBenchThreadCpuSeconds();
        parsed.emplace();
        if (parsed->Parse(json.c_str(), json.size()).HasParseError())
            state.SkipWithError("parse failed");
        const double t2 = xBenchThreadCpuSeconds();
        doc.Free();
        parsed.reset();
        if (round >= 0) {
            importSeconds += t1 - t0;
            parseSeconds += t2 - t1;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    const double records = static_cast<double>(large.records);
    auto rate = [iterations](double amount, double seconds) { return seconds > 0 ? iterations * amount / seconds : 0; };
    const double ratio = parseSeconds > 0 ? importSeconds / parseSeconds : 0;
    state.counters["import_MB_s"] = rate(static_cast<double>(text.size()), importSeconds) / 1e6;
    state.counters["rapidjson_MB_s"] = rate(static_cast<double>(json.size()), parseSeconds) / 1e6;
    state.counters["import_krecords_s"] = rate(records, importSeconds) / 1e3;
    state.counters["rapidjson_krecords_s"] = rate(records, parseSeconds) / 1e3;
    state.counters["vivu_krecords_per_MB"] = records / (static_cast<double>(text.size()) / 1e6) / 1e3;
    state.counters["json_krecords_per_MB"] = records / (static_cast<double>(json.size()) / 1e6) / 1e3;
    state.counters["times_longer"] = ratio;
    char label[128];
    std::snprintf(label, sizeof(label), "same %.0f records: import %.0f MB/s, rapidjson %.0f MB/s: %.2fx the time",
        records, rate(static_cast<double>(text.size()), importSeconds) / 1e6,
        rate(static_cast<double>(json.size()), parseSeconds) / 1e6, ratio);
    state.SetLabel(label);
}

void BM_RapidJsonParseFreeMB(benchmark::State& state)
{
    const std::string& text = LargeJson(static_cast<size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        rapidjson::Document doc;
        if (doc.Parse(text.c_str(), text.size()).HasParseError())
            state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
#endif

} // namespace

BENCHMARK(BM_ImportPacket);
BENCHMARK(BM_ExportPacket);
BENCHMARK(BM_BuildPacket);
BENCHMARK(BM_ReadPacket);
BENCHMARK(BM_ImportScript);
BENCHMARK(BM_ExportScript);
BENCHMARK(BM_ImportFlat)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_ExportFlat)->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_ImportMB)->Arg(1)->Arg(4)->Arg(12)->Arg(36)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFreeMB)->Arg(1)->Arg(4)->Arg(12)->Arg(36)->Unit(benchmark::kMillisecond);
#if CASINO_HAVE_RAPIDJSON
BENCHMARK(BM_RapidJsonParseMB)->Arg(1)->Arg(4)->Arg(12)->Arg(36)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParseFreeMB)->Arg(1)->Arg(4)->Arg(12)->Arg(36)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRatioMB)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);
CASINO_BENCH_RATIO(BM_ImportMB, BM_RapidJsonParseMB);
CASINO_BENCH_RATIO(BM_ImportFreeMB, BM_RapidJsonParseFreeMB);
#endif
CASINO_BENCH_MAIN();
