#!/usr/bin/env bash
# Usage: test_setup.sh SOURCE_DIR WORK_DIR
# Running the program installs and looks for none of the packages that only the tests need.
set -euo pipefail
source_dir=$1
work=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

run=$("$source_dir/scripts/setup" --print)
headless=$("$source_dir/scripts/setup" --print screenshot)
everything=$("$source_dir/scripts/setup" --print test)

has() { grep -qx -- "$2" <<<"$1"; }

# The option may stand anywhere among the groups.
for args in "test --print" "screenshot --print test" "test screenshot --print"; do
  listed=$("$source_dir/scripts/setup" $args) || fail "scripts/setup $args fails"
  [ "$(sort -u <<<"$listed")" = "$(sort -u <<<"$everything")" ] || fail "scripts/setup $args lists other packages"
done

for tool in chromium clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev \
            libcpp-httplib-dev libsquish-dev xdotool imagemagick xvfb; do
  ! has "$run" "$tool" || fail "scripts/run installs $tool"
done
for tool in chromium clang libgtest-dev libbenchmark-dev libcpp-httplib-dev libsquish-dev; do
  ! has "$headless" "$tool" || fail "scripts/run without a display installs $tool"
  has "$everything" "$tool" || fail "scripts/test does not install $tool"
done
for tool in xvfb xauth xdotool x11-apps imagemagick; do
  has "$headless" "$tool" || fail "scripts/run without a display does not install $tool"
done
while read -r package; do
  has "$everything" "$package" || fail "scripts/test does not install $package, which scripts/run does"
done <<<"$headless"

# The build of scripts/run, without tests and benchmarks, asks for none of their libraries.
rm -rf "$work"
cmake -S "$source_dir" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIX_TESTS=OFF -DORVIX_BENCH=OFF >/dev/null
grep -q -- "-DORVIX_TESTS=OFF -DORVIX_BENCH=OFF" "$source_dir/scripts/run" ||
  fail "scripts/run builds with tests or benchmarks"
if found=$(grep -E '^(SQUISH|GTest|GMock|benchmark|httplib|OpenSSL|OPENSSL|X11)_' "$work/CMakeCache.txt"); then
  fail "the program's build looks for test packages: $found"
fi
echo "ok"
