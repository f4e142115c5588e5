// The web bundle's costs: a key lookup, and serving a file next to brotli's
// own decoding of the same stream, which is the limit this design can reach.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>

#include <algorithm>

#include "bundle/serve_request.h"
#include "bundle/web_bundle.h"

namespace tapro::bundle {
namespace {

// The table is wrapped once, on the first call, and every later call and benchmark shares that one
// bundle.
const AssetBundle& web() {
  static const AssetBundle bundle(web_bundle_table());
  return bundle;
}

// The entry page and the largest file of the bundle.
const BundleEntry& entry_for(const benchmark::State& state) {
  if (state.range(0) == 0) return *web().find("/index.html");
  // Largest by decoded size, not by the compressed bytes stored; among equals the first entry
  // wins.
  return *std::max_element(
      web().entries().begin(), web().entries().end(),
      [](const auto& a, const auto& b) { return a.original_size < b.original_size; });
}

void BM_FindEveryKey(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& entry : web().entries()) benchmark::DoNotOptimize(web().find(entry.key));
  }
  // One iteration looks up every key, so the items are iterations times entries: 1000 iterations
  // over 40 entries count as 40000 lookups. That makes the rate comparable with the missing key's,
  // where an iteration is one lookup.
  state.SetItemsProcessed(state.iterations() * web().entries().size());
}
BENCHMARK(BM_FindEveryKey);

void BM_FindMissingKey(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(web().find("/icons/icon-33.png"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindMissingKey);

void BM_Serve(benchmark::State& state) {
  const BundleEntry& entry = entry_for(state);
  const std::string address = "tapro://localhost" + std::string(entry.key);
  state.SetLabel(std::string(entry.key));
  for (auto _ : state) benchmark::DoNotOptimize(serve_request(web(), address));
  state.SetBytesProcessed(state.iterations() * entry.original_size);
}
BENCHMARK(BM_Serve)->Arg(0)->Arg(1);

void BM_BrotliDecodeOnly(benchmark::State& state) {
  const BundleEntry& entry = entry_for(state);
  const auto stream = web().stream(entry);
  std::string decoded(entry.original_size, '\0');
  state.SetLabel(std::string(entry.key));
  for (auto _ : state) {
    // The decoder takes the buffer's capacity in this variable and overwrites it with the decoded
    // length, so it is set afresh for each pass.
    std::size_t size = decoded.size();
    BrotliDecoderDecompress(stream.size(), stream.data(), &size,
                            reinterpret_cast<std::uint8_t*>(decoded.data()));
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetBytesProcessed(state.iterations() * entry.original_size);
}
BENCHMARK(BM_BrotliDecodeOnly)->Arg(0)->Arg(1);

}  // namespace
}  // namespace tapro::bundle

BENCHMARK_MAIN();
