#!/usr/bin/env bash
# The package check must fail where a fresh machine would lack a program: each case copies the
# scripts, breaks the copy's package list one way, and expects packages_test.sh to name the program
# and the script that runs it.
#   packages_checker_test.sh ROOT RUN_DIR
set -euo pipefail
root="$1" run="$2"
fail() {
  echo "script_packages_checker: $*" >&2
  exit 1
}

# name | sed expression on common.sh | sed expression on scripts/fuzz | expected message
cases=(
  "curl left out|s/ curl\$//||curl (run by scripts/lib/"
  "clang added by scripts/fuzz alone|s/^  clang libclang-rt-dev\$//|/^source /a BRIMBLE_PACKAGES+=(clang libclang-rt-dev)|clang++ (run by scripts/lib/common.sh)"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name common fuzz expected <<< "$entry"
  copy="$run/copy"
  rm -rf "$copy"
  mkdir -p "$copy"
  cp -R "$root/scripts" "$root/.ci" "$copy/"
  before="$(cat "$copy/scripts/lib/common.sh" "$copy/scripts/fuzz")"
  sed -i "$common" "$copy/scripts/lib/common.sh"
  [ -z "$fuzz" ] || sed -i "$fuzz" "$copy/scripts/fuzz"
  [ "$before" != "$(cat "$copy/scripts/lib/common.sh" "$copy/scripts/fuzz")" ] || fail "$name: the case changed nothing"
  if bash "$root/scripts/lib/packages_test.sh" "$copy" > "$run/out" 2>&1; then
    fail "$name: the check passed"
  fi
  grep -qF "$expected" "$run/out" || { cat "$run/out" >&2; fail "$name: the check did not name $expected"; }
done
rm -rf "$run/copy"
echo "script_packages_checker: ok"
