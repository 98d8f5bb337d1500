#!/usr/bin/env bash
# The checks CI runs beside the tests: every C++ file formatted as .clang-format says, and
# clang-tidy (.clang-tidy) clean over the program and its tools. Needs a configured build
# folder (compile_commands.json); pass it as the first argument, "build" by default.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "check: files above are not formatted; run clang-format -i on them" >&2
    exit 1
fi

if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "check: $build/compile_commands.json is missing; configure the build first" >&2
    exit 1
fi
tidy_status=0
run-clang-tidy -p "$build" -quiet -j "$(nproc)" "$(pwd)/(src|tools)/.*\.cpp$" >"$build/tidy.log" 2>&1 ||
    tidy_status=$?
if grep -qE "(warning|error): " "$build/tidy.log"; then
    grep -E -A3 "(warning|error): " "$build/tidy.log" >&2
    echo "check: clang-tidy found the problems above" >&2
    exit 1
fi
if [[ $tidy_status -ne 0 ]] || ! grep -qE "^clang-tidy" "$build/tidy.log"; then
    cat "$build/tidy.log" >&2
    echo "check: clang-tidy did not run (status $tidy_status)" >&2
    exit 1
fi
echo "check: formatting and clang-tidy clean"
