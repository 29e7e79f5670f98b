#!/usr/bin/env bash
# imgui_consumer.sh SOURCE_DIR BUILD_DIR SCRATCH: examples/imgui_tools built as another project
# builds it, against the package installed into SCRATCH/prefix: with find_package(kivarraybtn
# COMPONENTS imgui) and with the flags of pkg-config alone. Each program must start as far as its
# command line, which refuses a wrong scale with its own message.
set -euo pipefail
src=$1 build=$2 scratch=$3
consumer=$src/examples/imgui_tools
rm -rf "$scratch"
mkdir -p "$scratch"

cmake --install "$build" --prefix "$scratch/prefix" --component dev >"$scratch/install.log"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")

starts() {  # PROGRAM
  local out rc=0
  out=$("$1" --scale 9 2>&1) || rc=$?
  [ "$rc" -eq 2 ] && grep -q "imgui_tools: --scale takes 1, 2 or 3, not '9'" <<<"$out" ||
    { echo "imgui_consumer.sh: $1 --scale 9 ended with $rc: $out"; exit 1; }
}

cmake -S "$consumer" -B "$scratch/cmake" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_PREFIX_PATH="$scratch/prefix" >"$scratch/configure.log" ||
  { cat "$scratch/configure.log"; exit 1; }
found=$(sed -n 's/^kivarraybtn_DIR:PATH=//p' "$scratch/cmake/CMakeCache.txt")
[ "$found" = "$scratch/prefix/$libdir/cmake/kivarraybtn" ] ||
  { echo "imgui_consumer.sh: found kivarraybtn in '$found', not in the prefix under test"; exit 1; }
cmake --build "$scratch/cmake" -j 2 >"$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
starts "$scratch/cmake/imgui_tools"

export PKG_CONFIG_PATH=$scratch/prefix/$libdir/pkgconfig
mkdir -p "$scratch/pkgconfig"
# shellcheck disable=SC2046
c++ -std=c++20 -o "$scratch/pkgconfig/imgui_tools" "$consumer/imgui_tools.cpp" \
  $(pkg-config --cflags --libs kivarraybtn-imgui glfw3) -ldl
starts "$scratch/pkgconfig/imgui_tools"
echo "imgui_consumer.sh: imgui_tools built against the installed package, both ways"
