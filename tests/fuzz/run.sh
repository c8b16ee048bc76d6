#!/usr/bin/env bash
# Runs one fuzz target for HELAN_FUZZ_SECONDS seconds (20 unless set), from
# its seed corpus and what earlier runs added. A crash, a sanitizer report, a
# wrong result or an input that takes over 60 s fails the run; the input is
# saved as <fuzz build>/artifacts/<target>-crash-... (or -timeout-...).
# Usage: run.sh <fuzz target> <seed corpus folder> <fuzz build folder>
set -euo pipefail
fuzzer=$1 seeds=$2 build=$3
name=$(basename "$fuzzer")
corpus=$build/corpus/$name
mkdir -p "$corpus" "$build/artifacts"
# libFuzzer adds what it finds to the first folder, which lives in the build
# tree: the seeds in the source tree are only read.
exec "$fuzzer" -max_total_time="${HELAN_FUZZ_SECONDS:-20}" -timeout=60 -max_len=512 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$corpus" "$seeds"
