// Frame cost of one peer's world holding 20 characters (its own and 19 copies) on a map,
// headless. The 20 peers meet on the in-process room service; only peer 0 is timed.
#include <benchmark/benchmark.h>

#include "bench/support/MatchArena.h"

namespace {

using bench::Arena;

void PeerFrameWith20Characters(benchmark::State& state) {
    Arena arena("bench-match");
    if (!arena.Build(20)) {
        state.SkipWithError(arena.error.empty() ? "the 20 peers did not see each other" : arena.error.c_str());
        return;
    }
    for (auto _ : state) arena.Step(0);
}
BENCHMARK(PeerFrameWith20Characters)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
