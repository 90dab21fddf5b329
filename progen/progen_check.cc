// progen_check: generates programs from a range of seeds, runs each on the
// net and in the interpreter, and prints how many agreed. Each difference
// is minimised and written, with what differed, to the save folder.
//
//   progen_check [--first SEED] [--count N] [--threads N] [--save DIR]
//                [--max-iter N] [--net-only] [--without CONSTRUCT,...] [--quiet]
//
// --net-only runs the net alone and counts the programs it refuses or
// that do not end: a check of the generator's promises. --without leaves
// constructs out (program_generator.h names them), to look past a known
// difference.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "progen/differential_check.h"
#include "progen/minimise.h"
#include "progen/program_generator.h"
#include "progen/regression_case.h"

namespace {

using veldor::progen::CheckOptions;
using veldor::progen::CheckProgram;
using veldor::progen::CheckResult;
using veldor::progen::Verdict;

struct Options {
  std::uint64_t first = 1;
  std::uint64_t count = 1000;
  int threads = 3;
  std::string save;
  CheckOptions check;
  bool quiet = false;
  bool net_only = false;
  veldor::progen::GeneratorLimits limits;
};

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--quiet") {
      options->quiet = true;
    } else if (arg == "--net-only") {
      options->net_only = true;
    } else if (arg == "--first" && has_value) {
      options->first = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--count" && has_value) {
      options->count = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--threads" && has_value) {
      options->threads = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--save" && has_value) {
      options->save = argv[++i];
    } else if (arg == "--without" && has_value) {
      std::string list = argv[++i];
      for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        if (veldor::progen::ConstructNames().count(name) == 0) {
          std::cerr << "progen_check: no construct named '" << name << "'\n";
          return false;
        }
        options->limits.without.insert(name);
        start = comma + 1;
      }
    } else if (arg == "--max-iter" && has_value) {
      options->check.max_iterations = std::atoll(argv[++i]);
    } else {
      std::cerr << "usage: progen_check [--first SEED] [--count N] [--threads N] [--save DIR] "
                   "[--max-iter N] [--net-only] [--without CONSTRUCT,...] [--quiet]\n";
      return false;
    }
  }
  return true;
}

// What one seed came to, for the report.
struct Finding {
  std::uint64_t seed;
  Verdict verdict;
  std::string program;  // minimised for a difference
  std::vector<std::string> lines;
};

Finding Examine(std::uint64_t seed, const Options& options) {
  const veldor::progen::ProgramNode tree = veldor::progen::GenerateProgram(seed, options.limits);
  const std::string text = veldor::progen::RenderProgram(tree);
  if (options.net_only) {
    const veldor::progen::SideResult net = veldor::progen::RunOnNet(text, options.check);
    const Verdict verdict = net.refused    ? Verdict::kNetRefused
                            : net.finished ? Verdict::kSame
                                           : Verdict::kNeitherEnded;
    return Finding{seed, verdict, text, {net.message}};
  }
  const CheckResult result = CheckProgram(text, options.check);
  Finding finding{seed, result.verdict, text, {}};
  if (result.verdict == Verdict::kSame) return finding;
  if (result.verdict == Verdict::kNetRefused) {
    finding.lines.push_back("compiler: " + result.net.message);
    return finding;
  }
  if (result.verdict == Verdict::kInterpreterRefused) {
    finding.lines.push_back("interpreter: " + result.interpreter.message);
    return finding;
  }
  if (result.verdict == Verdict::kNeitherEnded) return finding;
  const Verdict kept = result.verdict;
  const std::string name = veldor::progen::FirstDifferingName(result);
  const veldor::progen::ProgramNode small = veldor::progen::Minimise(
      tree, [&](const std::string& candidate) {
        const CheckResult again = CheckProgram(candidate, options.check);
        return again.verdict == kept && veldor::progen::FirstDifferingName(again) == name;
      });
  finding.program = veldor::progen::RenderProgram(small);
  finding.lines = veldor::progen::DescribeDifference(CheckProgram(finding.program, options.check));
  return finding;
}

void Save(const Finding& finding, const Options& options) {
  if (options.save.empty()) return;
  std::filesystem::create_directories(options.save);
  const CheckResult result = CheckProgram(finding.program, options.check);
  std::vector<std::string> why = {std::string("seed ") + std::to_string(finding.seed) + ": " +
                                  veldor::progen::VerdictName(finding.verdict)};
  why.insert(why.end(), finding.lines.begin(), finding.lines.end());
  std::ofstream out(options.save + "/seed-" + std::to_string(finding.seed) + ".net");
  out << veldor::progen::RegressionText(finding.program, why, result.interpreter.variable_lines);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;
  std::atomic<std::uint64_t> next{0};
  std::mutex report;
  std::map<Verdict, std::uint64_t> counts;
  std::vector<Finding> findings;
  const auto work = [&] {
    for (std::uint64_t i = next++; i < options.count; i = next++) {
      Finding finding = Examine(options.first + i, options);
      const std::lock_guard<std::mutex> lock(report);
      ++counts[finding.verdict];
      if (finding.verdict == Verdict::kSame) continue;
      if (!options.quiet) {
        std::cout << "seed " << finding.seed << ": " << veldor::progen::VerdictName(finding.verdict)
                  << '\n';
        for (const std::string& line : finding.lines) std::cout << "  " << line << '\n';
        std::cout.flush();
      }
      Save(finding, options);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < options.threads; ++t) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();
  std::cout << "checked " << options.count << " programs (seeds " << options.first << " to "
            << options.first + options.count - 1 << ")\n";
  for (const auto& [verdict, count] : counts) {
    std::cout << "  " << veldor::progen::VerdictName(verdict) << ": " << count << '\n';
  }
  const bool clean = counts.size() == 1 && counts.count(Verdict::kSame) == 1;
  return clean ? 0 : 1;
}
