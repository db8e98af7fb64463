// Running benchmarks against their peers in one run, and printing the ratios.
//
// These machines are noisy, so a figure that compares our code with a library is only worth something
// when both ran in the same run, interleaved. runSideBySide() runs the program's benchmarks with
// repetitions in random interleaved order (unless the command line says otherwise), keeps the median
// time per iteration of each benchmark, and hands those to the program's summary, which prints the
// ratios it cares about after Google Benchmark's own table.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Median seconds per iteration of every benchmark that ran, by full name ("BM_Ours/2000").
using Medians = std::map<std::string, double>;

class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median") medians_[name] = seconds;
            } else {
                samples_[name].push_back(seconds);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    Medians medians() const {
        Medians out = medians_;
        for (const auto& [name, s] : samples_) {
            if (out.count(name) || s.empty()) continue;
            std::vector<double> v = s;
            std::sort(v.begin(), v.end());
            out[name] = v[v.size() / 2];
        }
        return out;
    }

  private:
    Medians medians_;
    std::map<std::string, std::vector<double>> samples_;
};

// Looks a median up; 0 when that benchmark did not run (filtered out or failed).
inline double medianOf(const Medians& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? 0.0 : it->second;
}

inline double ratio(double a, double b) {
    return (a > 0.0 && b > 0.0) ? a / b : 0.0;
}

// Runs the benchmarks (defaults: 5 repetitions, randomly interleaved, aggregates shown) and then the
// summary. Flags on the command line override the defaults.
inline int runSideBySide(int argc, char** argv, const std::function<void(const Medians&)>& summary) {
    std::vector<char*> args;
    args.push_back(argv[0]);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    args.push_back(repetitions);
    args.push_back(interleave);
    args.push_back(aggregates);
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    summary(reporter.medians());
    return 0;
}

}  // namespace bench
