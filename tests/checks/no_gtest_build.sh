#!/bin/sh
# Without GoogleTest the tools still configure and build, CMake says the
# tests are left out, and the test command fails rather than pass on no test.
# Usage: no_gtest_build.sh SOURCE_DIR CXX
set -eu
source=$1
build=$(mktemp -d "${TMPDIR:-/tmp}/romtools-nogtest-XXXXXX")
trap 'rm -rf "$build"' EXIT

CXX=$2 cmake -S "$source" -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$build/configure.log"
grep -q "GoogleTest not found: the tools are built, the tests are left out" "$build/configure.log"
grep -q "CMAKE_BUILD_TYPE:STRING=Release" "$build/CMakeCache.txt"
cmake --build "$build" -j 4 --target romquarry romsplice >/dev/null
"$build/romquarry/romquarry" --version | grep -q '^romquarry '
if ctest --test-dir "$build" --no-tests=error >/dev/null 2>&1; then
	echo "ctest passed without any test" >&2
	exit 1
fi
echo "built without GoogleTest; ctest --no-tests=error fails as it should"
