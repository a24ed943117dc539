#pragma once
// Benchmarks that compare our code against a baseline print the ratio of the two at the end of
// the run, so that both figures come from the same machine in the same minute.
//
//   int main(int argc, char** argv) {
//     return bench::run_with_ratios(argc, argv, {{"BM_Dispatch", "BM_RawLoop", "dispatch vs raw loop"}});
//   }

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
  std::string ours;      // benchmark name (without arguments)
  std::string baseline;  // benchmark name (without arguments)
  std::string label;
};

// Keeps the time per iteration of every benchmark run while the console prints as usual.
class RatioCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

inline int run_with_ratios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\n%-52s %10s\n", "ratio (ours / baseline, time per item)", "");
  for (const auto& r : ratios) {
    auto a = collector.times().find(r.ours);
    auto b = collector.times().find(r.baseline);
    if (a == collector.times().end() || b == collector.times().end() || b->second <= 0) continue;
    const double ratio = a->second / b->second;
    std::printf("%-52s %9.2fx %s\n", r.label.c_str(), ratio,
                ratio < 1 ? ("(" + std::to_string(1 / ratio).substr(0, 5) + "x faster)").c_str() : "");
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
