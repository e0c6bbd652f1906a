// Reads and writes a document of about 1 MB and one of about 10 MB in both encodings, with
// our reader and writer and with libplist, and prints each pair's throughput ratio. Reads
// are measured twice: with the memory the allocator keeps between reads ("read") and in
// memory handed back to the system before each read ("read-fresh", see Heap).
//
//   plist_bench [--benchmark_filter=...] [other Google Benchmark options]
//
// Throughput is the size of the encoded document (our writer's output) per second, for
// both libraries, so the two columns measure the same work.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/plist/PLVPlist.h"

namespace {

using Palvo::PlistArray;
using Palvo::PlistData;
using Palvo::PlistDate;
using Palvo::PlistDictionary;
using Palvo::PlistValue;
using Palvo::PLVPlist;

// A settings-like record: text, numbers, a flag, a date, a little data, a small array and a
// nested dictionary.
PlistValue Record(int i) {
  PlistDictionary nested;
  nested.Add("x", i % 1000);
  nested.Add("y", i * 0.25);
  PlistDictionary record;
  record.Add("id", i);
  // Scatters the numbers so that neighbouring names differ: i = 13 gives 102947 % 100000, hence
  // "player_2947". The product fits an int up to i = 271181.
  record.Add("name", "player_" + std::to_string(i * 7919 % 100000));
  record.Add("score", i * 1.0001);
  record.Add("active", i % 3 == 0);
  record.Add("tags", PlistArray{"arena", "level" + std::to_string(i % 50), "box"});
  record.Add("created", PlistDate{std::chrono::seconds{1600000000 + i}});
  // The cast keeps the low eight bits, so record 300 is filled from the value 44.
  record.Add("blob", PlistData(16, static_cast<std::uint8_t>(i)));
  record.Add("nested", std::move(nested));
  return PlistValue(std::move(record));
}

// MakeSample looks up "records" by this name and compares its length, so the key and the array
// have to stay at the top level.
PlistValue Document(int records) {
  PlistArray list;
  list.reserve(records);
  for (int i = 0; i < records; ++i) list.push_back(Record(i));
  PlistDictionary root;
  root.Add("version", 3);
  root.Add("records", std::move(list));
  return PlistValue(std::move(root));
}

enum class Encoding { Binary, Xml };

// One document in three forms: our value for our writer, the bytes for both readers, and
// libplist's tree for its writer. The tree is a raw handle, so a copied Sample would share it.
struct Sample {
  PlistValue value;
  std::string bytes;  // the encoded document
  plist_t theirs = nullptr;
};

// The document whose encoding is closest above `targetBytes`.
Sample MakeSample(Encoding encoding, std::size_t targetBytes) {
  // Returns a string for both encodings, so that the size estimate and the readers can treat them
  // alike.
  const auto encode = [encoding](const PlistValue& value) {
    if (encoding == Encoding::Xml) return PLVPlist::writeXml(value);
    const std::vector<std::uint8_t> bytes = PLVPlist::writeBinary(value);
    return std::string(bytes.begin(), bytes.end());
  };
  // Average size over a trial document of 1000 records. The division rounds down, which makes the
  // record count below larger rather than smaller.
  const std::size_t perRecord = encode(Document(1000)).size() / 1000;
  Sample sample;
  // With 400 bytes per record, a target of 1048576 gives 2621 + 1 = 2622 records. The size is an
  // estimate, since numbers get longer as i grows.
  sample.value = Document(static_cast<int>(targetBytes / perRecord) + 1);
  sample.bytes = encode(sample.value);
  if (encoding == Encoding::Xml) {
    plist_from_xml(sample.bytes.data(), static_cast<uint32_t>(sample.bytes.size()), &sample.theirs);
  } else {
    plist_from_bin(sample.bytes.data(), static_cast<uint32_t>(sample.bytes.size()), &sample.theirs);
  }
  // The handle starts as null, so a parse that yields no tree is caught here as well as a tree
  // without the array.
  plist_t records = sample.theirs ? plist_dict_get_item(sample.theirs, "records") : nullptr;
  // Comparing the counts also catches a document read only in part, which would make libplist look
  // faster than it is.
  if (!records || plist_array_get_size(records) !=
                      sample.value.As<PlistDictionary>()->Find("records")->As<PlistArray>()->size()) {
    std::fprintf(stderr, "libplist did not read the benchmark document\n");
    std::exit(1);
  }
  return sample;
}

// Builds each sample on first use and keeps it until the program ends, because the library may
// enter a benchmark function several times and the read and write benchmarks share the same
// document. The static map has no lock, so calls must come from one thread.
Sample& Get(Encoding encoding, int megabytes) {
  static std::map<std::pair<Encoding, int>, std::unique_ptr<Sample>> samples;
  auto& slot = samples[{encoding, megabytes}];
  // The multiplication binds before the shift: 10 becomes 10 << 20, or 10485760 bytes.
  if (!slot) slot = std::make_unique<Sample>(MakeSample(encoding, megabytes * std::size_t{1} << 20));
  return *slot;
}

// Kept: whatever memory the allocator keeps between reads is reused, as in a process that
// reads one document after another. Fresh: the allocator hands all free memory back to the
// system before each read (outside the timing), so that every read runs in pages the system
// maps afresh, as the one read of a short-lived process does.
enum class Heap { Kept, Fresh };

void ReleaseFreeMemory(benchmark::State& state, Heap heap) {
  if (heap == Heap::Kept) return;
  state.PauseTiming();
  malloc_trim(0);
  state.ResumeTiming();
}

void Ours_Read(benchmark::State& state, Encoding encoding, int megabytes, Heap heap) {
  const Sample& sample = Get(encoding, megabytes);
  for (auto _ : state) {
    ReleaseFreeMemory(state, heap);
    PlistValue value = PLVPlist::readPlistSource(sample.bytes);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.bytes.size()));
}

void Theirs_Read(benchmark::State& state, Encoding encoding, int megabytes, Heap heap) {
  const Sample& sample = Get(encoding, megabytes);
  for (auto _ : state) {
    ReleaseFreeMemory(state, heap);
    plist_t value = nullptr;
    if (encoding == Encoding::Xml) {
      plist_from_xml(sample.bytes.data(), static_cast<uint32_t>(sample.bytes.size()), &value);
    } else {
      plist_from_bin(sample.bytes.data(), static_cast<uint32_t>(sample.bytes.size()), &value);
    }
    benchmark::DoNotOptimize(value);
    plist_free(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.bytes.size()));
}

void Ours_Write(benchmark::State& state, Encoding encoding, int megabytes) {
  const Sample& sample = Get(encoding, megabytes);
  for (auto _ : state) {
    if (encoding == Encoding::Xml) {
      std::string text = PLVPlist::writeXml(sample.value);
      benchmark::DoNotOptimize(text);
    } else {
      // The buffer is allocated and released within the pass, as libplist's is in Theirs_Write.
      std::vector<std::uint8_t> bytes = PLVPlist::writeBinary(sample.value);
      benchmark::DoNotOptimize(bytes);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.bytes.size()));
}

void Theirs_Write(benchmark::State& state, Encoding encoding, int megabytes) {
  const Sample& sample = Get(encoding, megabytes);
  for (auto _ : state) {
    // libplist allocates the output itself, and each encoding has its own function to release it.
    char* out = nullptr;
    uint32_t length = 0;
    if (encoding == Encoding::Xml) {
      plist_to_xml(sample.theirs, &out, &length);
      benchmark::DoNotOptimize(out);
      plist_to_xml_free(out);
    } else {
      plist_to_bin(sample.theirs, &out, &length);
      benchmark::DoNotOptimize(out);
      plist_to_bin_free(out);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.bytes.size()));
}

// Console output as usual, then for each benchmark pair ours/theirs the ratio of their
// throughputs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Called repeatedly while the benchmarks run, so it only collects rates. The comparison waits
  // for Finalize, when both halves of each pair are in.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the median stands for the benchmark; otherwise its run.
    for (const Run& run : runs) {
      const auto found = run.counters.find("bytes_per_second");
      // A run without the counter, such as one that ended in an error, has no throughput to
      // compare.
      if (found == run.counters.end()) continue;
      // The bare registered name, without suffixes for options such as repetitions, so that the
      // prefixes and keys in Finalize match.
      const std::string name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = found->second.value;
      } else if (run.run_type == Run::RT_Iteration) {
        // With repetitions, each run overwrites the one before it, until the median takes its
        // place in Finalize.
        rates_[name] = found->second.value;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // Also adds entries that are missing from rates_, as happens when only aggregates are
    // reported.
    for (const auto& [name, median] : medians_) rates_[name] = median;
    std::printf("\n%-24s %12s %14s %8s   (MB = 10^6 bytes)\n", "operation", "ours MB/s",
                "libplist MB/s", "ratio");
    for (const auto& [name, rate] : rates_) {
      if (name.rfind("ours/", 0) != 0) continue;
      // Cuts the five characters of "ours/", so "ours/read/xml/1MB" becomes "read/xml/1MB" and
      // leads to "libplist/read/xml/1MB".
      const std::string key = name.substr(5);
      const auto theirs = rates_.find("libplist/" + key);
      // A filter on the command line may have left out the other half; the pair then gets no row.
      if (theirs == rates_.end()) continue;
      // A ratio above 1 means ours is faster: 300 MB/s against 150 MB/s prints 2.00.
      std::printf("%-24s %12.1f %14.1f %8.2f\n", key.c_str(), rate / 1e6, theirs->second / 1e6,
                  rate / theirs->second);
    }
  }

 private:
  std::map<std::string, double> rates_;
  std::map<std::string, double> medians_;
};

void Register() {
  for (int megabytes : {1, 10}) {
    for (Encoding encoding : {Encoding::Binary, Encoding::Xml}) {
      const std::string suffix = std::string(encoding == Encoding::Xml ? "xml" : "binary") + "/" +
                                 std::to_string(megabytes) + "MB";
      for (const Heap heap : {Heap::Kept, Heap::Fresh}) {
        const std::string read = heap == Heap::Kept ? "read/" : "read-fresh/";
        benchmark::RegisterBenchmark(("ours/" + read + suffix).c_str(), Ours_Read, encoding, megabytes, heap)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("libplist/" + read + suffix).c_str(), Theirs_Read, encoding, megabytes, heap)
            ->Unit(benchmark::kMillisecond);
      }
      benchmark::RegisterBenchmark(("ours/write/" + suffix).c_str(), Ours_Write, encoding, megabytes)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("libplist/write/" + suffix).c_str(), Theirs_Write, encoding, megabytes)
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  // Initialize takes the options it knows out of argv. Anything left, such as a mistyped flag,
  // ends the program before a long run starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  // Passing the reporter replaces the default console output, which RatioReporter still prints
  // through its base class.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
