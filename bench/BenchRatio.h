/*
 * Divides the CPU time of one benchmark by that of another and prints the result once the run is
 * over. Static registration objects fill a list of name pairs before main starts. RunWithRatios
 * then runs the benchmarks through a reporter that passes what it receives on to the library's
 * default display and keeps one CPU time per function name and argument string. The pairs are
 * looked up only in Finalize, when the results of both sides are in, so subject and anchor may run
 * in either order.
 */
#pragma once
// Ratios of a benchmark against its anchor measured in the same run, printed
// after the usual table:
//
//   CASINO_BENCH_RATIO(BM_xCalcCrc, BM_zlibCrc32);
//   CASINO_BENCH_MAIN();
//
// For every argument both functions ran with, the line
//   ratio BM_xCalcCrc/1048576 : BM_zlibCrc32/1048576 = 1.12 (cpu time)
// follows; with --benchmark_repetitions the medians are compared. A ratio
// below 1 means the subject is faster than its anchor.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace casino_bench {

class CRatioReporter : public benchmark::BenchmarkReporter {
public:
    CRatioReporter() : m_display(benchmark::CreateDefaultDisplayReporter()) {}

    // The list is a function-local static, so it exists by the first registration, whatever order
    // the static initialisers run in.
    static std::vector<std::pair<std::string, std::string>>& Pairs()
    {
        static std::vector<std::pair<std::string, std::string>> s_pairs;
        return s_pairs;
    }

    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // Medians win over single repetitions; single runs count when
            // there is no aggregate.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Other aggregates, such as the mean or the standard deviation, must not take the
            // place of a time.
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            auto& byArgs = m_results[run.run_name.function_name];
            // This test has to come before byArgs[...] below, which creates the entry; repetitions
            // then add their argument string to the order only once.
            if (byArgs.find(run.run_name.args) == byArgs.end())
                m_order[run.run_name.function_name].push_back(run.run_name.args);
            TResult& result = byArgs[run.run_name.args];
            // A median replaces what is stored and later single runs leave it alone. With no
            // median the last run stays: 5, 7, 9 keeps 9, but a median of 7 after them keeps 7.
            if (median || !result.median) {
                // Seconds make benchmarks with different units comparable: 2 ms against 500 us is
                // 0.002 / 0.0005 = 4.00.
                result.cpu = run.GetAdjustedCPUTime() * Scale(run.time_unit);
                result.median = median;
            }
        }
        m_display->ReportRuns(runs);
    }

    void Finalize() override
    {
        m_display->Finalize();
        for (const auto& [subject, anchor] : Pairs()) {
            auto s = m_results.find(subject);
            auto a = m_results.find(anchor);
            // A side that a filter left out, or that only had errors, has no entry, and its pair
            // prints nothing.
            if (s == m_results.end() || a == m_results.end())
                continue;
            // Walking the map itself would sort the arguments as text, with 1024 before 64.
            for (const std::string& args : m_order[subject]) {
                const TResult& result = s->second[args];
                auto match = a->second.find(args);
                if (match == a->second.end() || match->second.cpu <= 0)
                    continue;
                const std::string suffix = args.empty() ? "" : "/" + args;
                std::printf("ratio %s%s : %s%s = %.2f (cpu time%s)\n", subject.c_str(), suffix.c_str(),
                    anchor.c_str(), suffix.c_str(), result.cpu / match->second.cpu, result.median ? ", medians" : "");
            }
        }
        std::fflush(stdout);
    }

private:
    struct TResult {
        double cpu = 0; // seconds per iteration
        bool median = false;
    };

    static double Scale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond:
            return 1;
        case benchmark::kMillisecond:
            return 1e-3;
        case benchmark::kMicrosecond:
            return 1e-6;
        default:
            return 1e-9;
        }
    }

    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
    std::map<std::string, std::map<std::string, TResult>> m_results;
    std::map<std::string, std::vector<std::string>> m_order; // arguments in the order they ran
};

struct TRatioRegistration {
    TRatioRegistration(const char* subject, const char* anchor)
    {
        CRatioReporter::Pairs().emplace_back(subject, anchor);
    }
};

inline int RunWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Built after Initialize, because the default display depends on the parsed command-line
    // flags.
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace casino_bench

#define CASINO_BENCH_RATIO_JOIN2(a, b) a##b
#define CASINO_BENCH_RATIO_JOIN(a, b) CASINO_BENCH_RATIO_JOIN2(a, b)
// The names are matched as text, so they must be spelled as the library reports the functions.
#define CASINO_BENCH_RATIO(subject, anchor)                                                                            \
    static const casino_bench::TRatioRegistration CASINO_BENCH_RATIO_JOIN(s_ratio_, __LINE__)(#subject, #anchor)
#define CASINO_BENCH_MAIN()                                                                                            \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return casino_bench::RunWithRatios(argc, argv);                                                                \
    }
