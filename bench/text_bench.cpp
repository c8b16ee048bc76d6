// Search, reverse search, replace and split on mixed texts of 1 Ki, 64 Ki
// and 1 Mi UTF-16 units. Each reports bytes per second (two per unit), so
// the cost per unit at each size shows whether the work grows linearly.
#include "text/text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Path-like text with Chinese characters, a character beyond the BMP and a
// separator every few characters; the needle never occurs.
std::wstring MakeText(size_t size) {
    static const std::wstring piece = L"C:\\Program Files\\禾岚物流网\\淺乗\xD842\xDE0C\\data,";
    std::wstring s;
    s.reserve(size + piece.size());
    while (s.size() < size) s += piece;
    s.resize(size);
    return s;
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20); }

void BM_Find(benchmark::State& state) {
    std::wstring s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Find(s, L"not-there"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_Find)->Apply(Sizes);

// Case ignored: must cost the same per byte at every size.
void BM_FindIgnoreCase(benchmark::State& state) {
    std::wstring s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Find(s, L"NOT-THERE", 1, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_FindIgnoreCase)->Apply(Sizes);

// Half a pair never matches: a search for a lone low surrogate in a text of
// pairs rejects every candidate and must still cost the same per unit.
void BM_FindLastHalfPair(benchmark::State& state) {
    std::wstring s;
    while (s.size() < static_cast<size_t>(state.range(0))) s += L"\xD842\xDE0C";
    for (auto _ : state) benchmark::DoNotOptimize(text::FindLast(s, L"\xDE0C", std::nullopt, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_FindLastHalfPair)->Apply(Sizes);

// A search resumed behind each hit, as the browser-command parse walks a
// command: every call must look only at what lies ahead of it.
void BM_FindEachIgnoreCase(benchmark::State& state) {
    std::wstring s;
    while (s.size() < static_cast<size_t>(state.range(0))) s += L".exe";
    for (auto _ : state) {
        int hits = 0;
        for (int p = text::Find(s, L".EXE", 1, true); p != text::kNotFound; p = text::Find(s, L".EXE", p + 1, true))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_FindEachIgnoreCase)->Apply(Sizes);

void BM_FindLastIgnoreCase(benchmark::State& state) {
    std::wstring s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::FindLast(s, L"FILES", std::nullopt, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_FindLastIgnoreCase)->Apply(Sizes);

void BM_ReplaceIgnoreCase(benchmark::State& state) {
    std::wstring s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Replace(s, L"PROGRAM", L"x", 1, std::nullopt, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_ReplaceIgnoreCase)->Apply(Sizes);

void BM_FindLast(benchmark::State& state) {
    std::wstring s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::FindLast(s, L"\\"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_FindLast)->Apply(Sizes);

void BM_Replace(benchmark::State& state) {
    std::wstring s = MakeText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::Replace(s, L"\\", L"\\\\"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_Replace)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
