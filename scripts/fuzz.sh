#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# ./build-fuzz, installing what is missing, and runs each target for a given time.
#
#   scripts/fuzz.sh [seconds] [target...]
#
# seconds: the longest run of each target (default 60); a target also stops after RUNS inputs
# (environment, default 10 million). Without targets, every target runs, one after the other.
# New inputs go to build-fuzz/corpus/<target>, inputs that fail to build-fuzz/findings/, the
# fuzzer's output to build-fuzz/logs/<target>.log; a table of the runs is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages cmake make clang libclang-rt-dev pkg-config qt6-base-dev qt6-base-dev-tools \
  libqt6printsupport6 libcurl4-openssl-dev qt6-base-private-dev

seconds=${1:-60}
[ $# -gt 0 ] && shift
runs=${RUNS:-10000000}

# Seed folders of each target, and dictionaries
declare -A seeds=(
  [fuzz_settings]="fuzz/settings/corpus"
  [fuzz_langfile]="data/Languages"
  [fuzz_translation_answer]="fuzz/translation/corpus"
  [fuzz_sentences_reader]="fuzz/translation/corpus"
  [fuzz_text_splitter]="fuzz/translation/splitter-corpus"
  [fuzz_url_encode]="fuzz/translation/corpus"
  [fuzz_cookie_lines]="fuzz/translation/corpus"
  [fuzz_deepl_answer]="fuzz/translation/deepl_corpus"
  [fuzz_libretranslate_answer]="fuzz/translation/libretranslate_corpus"
  [fuzz_model_stream]="fuzz/translation/model_corpus"
  [fuzz_pane_html]="fuzz/panes/corpus"
  [fuzz_text_decoding]="fuzz/text/corpus"
  [fuzz_busy_bundle]="fuzz/busy/corpus"
  [fuzz_dictionary]="tests/dictionary/fixtures"
)
declare -A dictionaries=([fuzz_pane_html]="fuzz/panes/html.dict")
order=(fuzz_url_encode fuzz_cookie_lines fuzz_translation_answer fuzz_sentences_reader
       fuzz_deepl_answer fuzz_libretranslate_answer fuzz_model_stream fuzz_text_splitter
       fuzz_text_decoding fuzz_busy_bundle fuzz_langfile fuzz_settings fuzz_pane_html
       fuzz_dictionary)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${order[@]}")
for target in "${targets[@]}"; do
  [ -n "${seeds[$target]:-}" ] || { echo "unknown fuzz target: $target" >&2; exit 2; }
done

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRAVOZUV_BUILD_TESTS=OFF -DRAVOZUV_BUILD_BENCH=OFF -DRAVOZUV_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
mkdir -p build-fuzz/logs build-fuzz/findings
summary=()
for target in "${targets[@]}"; do
  binary=$(find build-fuzz/fuzz -type f -name "$target" -perm -u+x | head -n 1)
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  folders=()
  for folder in ${seeds[$target]}; do
    [ -d "$folder" ] && folders+=("$folder")
  done
  options=(-max_total_time="$seconds" -runs="$runs" -timeout=30 -rss_limit_mb=4096
           -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-")
  [ -n "${dictionaries[$target]:-}" ] && options+=(-dict="${dictionaries[$target]}")
  echo "== $target: up to $seconds s or $runs runs"
  status=0
  started=$SECONDS
  "$binary" "${options[@]}" "$corpus" "${folders[@]}" >"build-fuzz/logs/$target.log" 2>&1 ||
    status=$?
  log=build-fuzz/logs/$target.log
  executions=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' |
               tail -n 1 || true)
  took=$((SECONDS - started))
  findings=$(find build-fuzz/findings -name "$target-*" | wc -l)
  result=$([ "$status" -eq 0 ] && echo "clean" || echo "FAILED (exit $status)")
  summary+=("$(printf '%-26s %12s %8s %8s %9s  %s' "$target" "${executions:-?}" "${took:-?}" \
    "$(find "$corpus" -type f | wc -l)" "$findings" "$result")")
  echo "${summary[-1]}"
done
echo
printf '%-26s %12s %8s %8s %9s  %s\n' target executions seconds corpus findings result
printf '%s\n' "${summary[@]}"
