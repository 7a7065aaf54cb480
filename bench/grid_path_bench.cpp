// The walking grid's path search against its plain form (the open list scanned for the
// best cell, the closed cells in a hash set): 256 × 256 cells, 30 % of them walls at
// random (seeded), 1,000 random pairs of free start and target cells.
//
//   cmake --build --preset release --target grid_path_bench && build/release/bench/grid_path_bench
//
// Before timing, every pair is searched by both on their own copy of the cells, one
// pair after the other as a game searches frame after frame (the costs stay in the
// cells), and the paths must be the same cell for cell; the program stops otherwise. It
// prints the ratio of the two forms' times over the 1,000 pairs and the allocations per
// search of ours (after the first search, which sizes the scratch space). The benchmarks
// then time one search each, cycling through the pairs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "game/controllers/grid_path_search.h"
#include "tests/support/grid_path_oracle.h"

namespace {

constexpr int kSize = 256;
constexpr int kPairs = 1000;
constexpr unsigned kSeed = 20260103;

struct Pair {
    int sx, sy, tx, ty;
};

struct Fixture {
    std::vector<std::string> rows;
    std::vector<Pair> pairs;
    Fixture() {
        std::mt19937 rng(kSeed);
        rows.assign(kSize, std::string(kSize, '.'));
        for (auto& r : rows)
            for (char& c : r)
                if (rng() % 100 < 30) c = '#';
        auto freeCell = [&](int& x, int& y) {
            do {
                x = int(rng() % kSize);
                y = int(rng() % kSize);
            } while (rows[size_t(y)][size_t(x)] == '#');
        };
        for (int i = 0; i < kPairs; ++i) {
            Pair p{};
            freeCell(p.sx, p.sy);
            freeCell(p.tx, p.ty);
            pairs.push_back(p);
        }
    }
};

const Fixture& Data() {
    static const Fixture f;
    return f;
}

using Clock = std::chrono::steady_clock;

// Both forms over every pair; exits with a message at the first difference.
void CheckAndCompare() {
    const Fixture& f = Data();
    NodeArray2D fastCells, plainCells;
    grid_oracle::FromText(fastCells, f.rows);
    grid_oracle::FromText(plainCells, f.rows);
    GridPathSearch fast;
    std::vector<Node*> fastPath, plainPath;
    double fastSeconds = 0, plainSeconds = 0;
    long allocations = 0;
    int found = 0;
    long cells = 0;
    for (int i = 0; i < kPairs; ++i) {
        const Pair& p = f.pairs[size_t(i)];
        bench::ResetAllocations();
        auto t0 = Clock::now();
        if (i > 0) bench::CountAllocations(true);
        bool a = fast.FindPath(fastCells, &fastCells.At(p.sx, p.sy), &fastCells.At(p.tx, p.ty), fastPath);
        bench::CountAllocations(false);
        auto t1 = Clock::now();
        allocations += bench::Allocations();
        bool b = grid_oracle::FindPathLinear(plainCells, &plainCells.At(p.sx, p.sy), &plainCells.At(p.tx, p.ty), plainPath);
        auto t2 = Clock::now();
        fastSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        bool same = a == b && fastPath.size() == plainPath.size();
        for (size_t k = 0; same && k < fastPath.size(); ++k)
            same = fastPath[k]->iGridX == plainPath[k]->iGridX && fastPath[k]->iGridY == plainPath[k]->iGridY;
        if (!same) {
            std::fprintf(stderr, "grid_path_bench: pair %d (%d,%d) to (%d,%d): the paths differ\n", i, p.sx, p.sy,
                         p.tx, p.ty);
            std::exit(1);
        }
        if (a) {
            ++found;
            cells += long(fastPath.size());
        }
    }
    std::printf("grid %dx%d, 30%% walls (seed %u), %d pairs: identical paths for all %d (%d reachable, %.0f cells "
                "on average)\n",
                kSize, kSize, kSeed, kPairs, kPairs, found, found ? double(cells) / found : 0.0);
    std::printf("ours %.1f us per search, plain list scan %.1f us per search: ratio %.0fx\n",
                fastSeconds / kPairs * 1e6, plainSeconds / kPairs * 1e6, plainSeconds / fastSeconds);
    std::printf("allocations per search (ours, after the first): %.3f\n", double(allocations) / (kPairs - 1));
}

void BM_GridPath(benchmark::State& state) {
    const Fixture& f = Data();
    NodeArray2D cells;
    grid_oracle::FromText(cells, f.rows);
    GridPathSearch search;
    std::vector<Node*> path;
    search.FindPath(cells, &cells.At(0, 0), &cells.At(0, 0), path);  // sizes the scratch space
    size_t i = 0;
    bench::ResetAllocations();
    for (auto _ : state) {
        const Pair& p = f.pairs[i++ % f.pairs.size()];
        bench::CountAllocations(true);
        benchmark::DoNotOptimize(search.FindPath(cells, &cells.At(p.sx, p.sy), &cells.At(p.tx, p.ty), path));
        bench::CountAllocations(false);
    }
    state.counters["allocs_per_search"] = benchmark::Counter(double(bench::Allocations()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GridPath)->Unit(benchmark::kMicrosecond);

void BM_GridPathPlainListScan(benchmark::State& state) {
    const Fixture& f = Data();
    NodeArray2D cells;
    grid_oracle::FromText(cells, f.rows);
    std::vector<Node*> path;
    size_t i = 0;
    for (auto _ : state) {
        const Pair& p = f.pairs[i++ % f.pairs.size()];
        benchmark::DoNotOptimize(grid_oracle::FindPathLinear(cells, &cells.At(p.sx, p.sy), &cells.At(p.tx, p.ty), path));
    }
}
BENCHMARK(BM_GridPathPlainListScan)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    CheckAndCompare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
