// Search, reverse search, replace and split on mixed ASCII/GBK texts of
// 1 KiB, 64 KiB and 1 MiB. Each reports bytes per second, so the per-byte
// cost at each size shows whether the work grows linearly.
#include "text/text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Path-like text with GBK characters (some with a 0x5C trail byte) and a
// separator every few characters; the needle never occurs.
std::string MakeText(size_t size) {
    static const std::string piece = "C:\\Program Files\\禾岚物流网\\淺乗\\data,";
    std::string s;
    s.reserve(size + piece.size());
    while (s.size() < size) s += piece;
    s.resize(size);
    // Do not end on a lone lead byte.
    if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0x80) s.back() = 'x';
    return s;
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20); }

void BM_Find(benchmark::State& state) {
    std::string s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Find(s, "not-there"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Find)->Apply(Sizes);

// Case ignored: must cost the same per byte at every size.
void BM_FindIgnoreCase(benchmark::State& state) {
    std::string s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Find(s, "NOT-THERE", 1, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FindIgnoreCase)->Apply(Sizes);

// A search resumed behind each hit, as the browser-command parse walks a
// command: every call must look only at what lies ahead of it.
void BM_FindEachIgnoreCase(benchmark::State& state) {
    std::string s;
    while (s.size() < static_cast<size_t>(state.range(0))) s += ".exe";
    for (auto _ : state) {
        int hits = 0;
        for (int p = text::Find(s, ".EXE", 1, true); p != text::kNotFound; p = text::Find(s, ".EXE", p + 1, true))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FindEachIgnoreCase)->Apply(Sizes);

void BM_FindLastIgnoreCase(benchmark::State& state) {
    std::string s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::FindLast(s, "FILES", std::nullopt, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FindLastIgnoreCase)->Apply(Sizes);

void BM_ReplaceIgnoreCase(benchmark::State& state) {
    std::string s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Replace(s, "PROGRAM", "x", 1, std::nullopt, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ReplaceIgnoreCase)->Apply(Sizes);

void BM_FindLast(benchmark::State& state) {
    std::string s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::FindLast(s, "\\"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FindLast)->Apply(Sizes);

void BM_Replace(benchmark::State& state) {
    std::string s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Replace(s, "\\", "\\\\"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Replace)->Apply(Sizes);

void BM_Split(benchmark::State& state) {
    std::string s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Split(s, "\\"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Split)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
