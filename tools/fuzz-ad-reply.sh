#!/usr/bin/env bash
# Feeds the ad-settings reader many mutated replies: fuzz-ad-reply.sh [RUNS] [SEED...]
# Prints, per seed, how many replies were accepted and refused and how long the run took.
# Needs the x64 build (cmake --preset x64 && cmake --build build/x64).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-100000}
shift || true
seeds=("$@")
if [ ${#seeds[@]} -eq 0 ]; then seeds=($((RANDOM * 32768 + RANDOM)) $((RANDOM * 32768 + RANDOM))); fi

for seed in "${seeds[@]}"; do
  start=$(date +%s%N)
  out=$(QUENX_FUZZ_RUNS=$runs QUENX_FUZZ_SEED=$seed "$root/tools/wine-run.sh" "$root/build/x64/wineprefix" \
        "$root/build/x64/bin/test_online.exe" --gtest_brief=1 \
        --gtest_filter='ParseAdSettingsHostile.MutatedRepliesNeverCrashOrThrow' 2>&1) || { echo "$out"; exit 1; }
  end=$(date +%s%N)
  echo "$(grep -o 'mutated replies.*' <<<"$out"); $runs runs in $(( (end - start) / 1000000 )) ms (Wine start included)"
done
