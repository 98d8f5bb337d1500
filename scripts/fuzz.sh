#!/usr/bin/env bash
# Fuzzes the Jet translator and the RTF reader with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer:
#   scripts/fuzz.sh [SECONDS] [translator|rtf ...]
# runs each target for SECONDS (default 60, or $FUZZ_SECONDS). Installs clang and libFuzzer's
# runtime when they are missing, builds in build-fuzz, and grows a working corpus there from
# the seeds in fuzz/corpus. Exits non-zero when a target crashed, leaked, ran out of time or
# memory on an input; that input is kept as build-fuzz/crashes/<target>-*.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${FUZZ_SECONDS:-60}}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(translator rtf)

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DHERBARIX_FUZZ=ON "${launcher[@]}"
cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}"

mkdir -p build-fuzz/crashes
status=0
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${seconds}s"
  "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 -dict="fuzz/$target.dict" -artifact_prefix="build-fuzz/crashes/$target-" \
    -print_final_stats=1 "$corpus" "fuzz/corpus/$target" || status=1
done
exit $status
