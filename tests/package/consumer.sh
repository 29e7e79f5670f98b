#!/usr/bin/env bash
# consumer.sh WAY SOURCE_DIR BUILD_DIR SCRATCH: builds examples/palette one way and checks what it
# draws. WAY is one of
#   installed     cmake --install into SCRATCH/prefix, then find_package(kivarraybtn) from there
#   pkgconfig     the same prefix, compiled with the flags of pkg-config alone
#   deb           cpack's Debian packages unpacked with dpkg-deb -x, then find_package from there
#   subdirectory  the source tree added with add_subdirectory
#   fetch         FetchContent from a file:// clone URL of the source tree (skipped outside git)
#   headers       the same prefix as installed, taken up by tests/package/headers instead: every
#                 installed header compiled alone, and all of them beside a user's own names
#   qt            examples/qt_tools against the installed prefix, through
#                 find_package(kivarraybtn 1.1 COMPONENTS qt) and through pkg-config alone, each
#                 then run on Qt's offscreen platform until it is stopped
#   gtk           examples/gtk_tools instead, from the installed prefix with the component gtk,
#                 and compiled again with the flags of pkg-config (kivarraybtn-gtk) alone
set -euo pipefail
way=$1 src=$2 build=$3 scratch=$4
consumer=$src/examples/palette
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch"

configure_and_check() {  # extra cmake arguments...
  cmake -S "$consumer" -B "$scratch/consumer" -DCMAKE_BUILD_TYPE=Debug "$@" >"$scratch/configure.log" ||
    { cat "$scratch/configure.log"; exit 1; }
  cmake --build "$scratch/consumer" -j 2 >"$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
  "$here/check_palette.sh" "$scratch/consumer/palette" "$scratch"
}

# The package that find_package chose must be the one under test, not one installed elsewhere.
expect_package_dir() {
  local found
  found=$(sed -n 's/^kivarraybtn_DIR:PATH=//p' "$scratch/consumer/CMakeCache.txt")
  [ "$found" = "$1" ] || { echo "consumer.sh: found kivarraybtn in '$found', not in '$1'"; exit 1; }
}

install_prefix() {
  cmake --install "$build" --prefix "$scratch/prefix" --component dev >"$scratch/install.log"
  libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
}

case $way in
  installed)
    install_prefix
    configure_and_check -DCMAKE_PREFIX_PATH="$scratch/prefix"
    expect_package_dir "$scratch/prefix/$libdir/cmake/kivarraybtn"
    ;;
  pkgconfig)
    install_prefix
    export PKG_CONFIG_PATH=$scratch/prefix/$libdir/pkgconfig
    [ "$(pkg-config --modversion kivarraybtn)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ]
    mkdir -p "$scratch/consumer"
    # shellcheck disable=SC2046
    c++ -std=c++20 -o "$scratch/consumer/palette" "$consumer/palette.cpp" \
      $(pkg-config --cflags --libs kivarraybtn-headless kivarraybtn-sdl)
    "$here/check_palette.sh" "$scratch/consumer/palette" "$scratch"
    ;;
  deb)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >"$scratch/cpack.log" ||
      { cat "$scratch/cpack.log"; exit 1; }
    dev=$(ls "$scratch"/deb/libkivarraybtn-dev_*.deb)
    demo=$(ls "$scratch"/deb/kivarraybtn-demo_*.deb)
    for deb in "$dev" "$demo"; do dpkg-deb -x "$deb" "$scratch/root"; done
    # The program's package: the program, its desktop entry and icon, and what it needs to run.
    contents=$(dpkg-deb -c "$demo")
    for f in ./usr/bin/arraybutton ./usr/share/applications/arraybutton.desktop \
             ./usr/share/icons/hicolor/32x32/apps/arraybutton.png; do
      grep -q " $f\$" <<<"$contents" || { echo "consumer.sh: $f missing from $demo"; exit 1; }
    done
    dpkg-deb -f "$demo" Depends | grep -q libsdl2 || { echo "consumer.sh: the program's package does not depend on SDL2"; exit 1; }
    # The modules lie where the unpacked program looks for them: with SDL2 chosen and no display
    # it gets as far as the SDL2 backend's own refusal.
    refusal=$(env -u DISPLAY -u WAYLAND_DISPLAY KIV_BACKEND=sdl "$scratch/root/usr/bin/arraybutton" 2>&1) &&
      { echo "consumer.sh: the unpacked program started without a display"; exit 1; }
    grep -q "arraybutton: no display" <<<"$refusal" ||
      { echo "consumer.sh: the unpacked program did not load its SDL2 module: $refusal"; exit 1; }
    dpkg-deb -f "$dev" Depends | grep -q libsdl2-dev || { echo "consumer.sh: the library's package does not depend on libsdl2-dev"; exit 1; }
    if command -v desktop-file-validate >/dev/null; then
      desktop-file-validate "$scratch/root/usr/share/applications/arraybutton.desktop"
    fi
    configure_and_check -DCMAKE_PREFIX_PATH="$scratch/root/usr"
    expect_package_dir "$(cd "$(dirname "$(ls "$scratch"/root/usr/lib*/cmake/kivarraybtn/kivarraybtnConfig.cmake)")" && pwd)"
    ;;
  subdirectory)
    configure_and_check -DKIV_FROM=subdirectory -DKIV_SOURCE_DIR="$src"
    ;;
  fetch)
    if ! git -C "$src" rev-parse --verify -q HEAD >/dev/null 2>&1; then
      echo "consumer.sh: $src is not a git checkout, FetchContent not tried"; exit 77
    fi
    # What is fetched is the last commit: uncommitted changes of the tree are not in it.
    configure_and_check -DKIV_FROM=fetch -DKIV_GIT_URL="file://$src" \
      -DKIV_GIT_TAG="$(git -C "$src" rev-parse HEAD)"
    ;;
  headers)
    install_prefix
    cmake -S "$here/headers" -B "$scratch/consumer" -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_PREFIX_PATH="$scratch/prefix" >"$scratch/configure.log" ||
      { cat "$scratch/configure.log"; exit 1; }
    expect_package_dir "$scratch/prefix/$libdir/cmake/kivarraybtn"
    cmake --build "$scratch/consumer" -j 2 >"$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
    "$scratch/consumer/hostile"
    # No macro of the library's own: every #define that the preprocessor meets in a file of the
    # installed include folder.
    include=$scratch/prefix/include/kivarraybtn
    macros=$(c++ -std=c++20 -E -dD -I"$include" "$scratch/consumer/all_headers.h" |
      awk -v dir="$include/" '/^# [0-9]+ "/ { f = $3; gsub(/"/, "", f); ours = index(f, dir) == 1; next }
                              ours && /^#define / { print f ": " $2 }')
    [ -z "$macros" ] || { echo "consumer.sh: installed headers define macros:"; echo "$macros"; exit 1; }
    # No symbol of the libraries' outside kiv (nor std's and the compiler's own). A toolkit's
    # template made for one of our types names kiv:: and cannot meet a user's name; a GObject
    # type's C functions carry the prefix kiv_ instead.
    global=$(nm -C --defined-only "$scratch/prefix/$libdir"/lib*.a | grep -E '^[0-9a-f]+ [TDBRVW] ' |
      cut -d' ' -f3- |
      grep -vE '^(kiv::|std::|__gnu_cxx::|typeinfo|vtable|VTT|construction vtable|guard variable|DW\.ref|(non-)?virtual thunk)' |
      grep -vE '^[^(]* (kiv|std|__gnu_cxx)::' | grep -vE '^kiv_' | grep -v 'kiv::' || true)
    [ -z "$global" ] || { echo "consumer.sh: the libraries define global names:"; echo "$global"; exit 1; }
    echo "consumer.sh: headers: every installed header builds alone and beside a user's names"
    exit 0
    ;;
  qt)
    install_prefix
    # A program that keeps running until it is stopped has started: timeout's 124.
    runs() {
      local rc=0
      QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch timeout 3 "$1" >"$scratch/run.log" 2>&1 || rc=$?
      [ "$rc" -eq 124 ] || { echo "consumer.sh: $1 ended with $rc:"; cat "$scratch/run.log"; exit 1; }
    }
    cmake -S "$src/examples/qt_tools" -B "$scratch/consumer" -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_PREFIX_PATH="$scratch/prefix" >"$scratch/configure.log" ||
      { cat "$scratch/configure.log"; exit 1; }
    expect_package_dir "$scratch/prefix/$libdir/cmake/kivarraybtn"
    cmake --build "$scratch/consumer" -j 2 >"$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
    runs "$scratch/consumer/qt_tools"
    export PKG_CONFIG_PATH=$scratch/prefix/$libdir/pkgconfig
    # shellcheck disable=SC2046
    c++ -std=c++20 -fPIC -o "$scratch/qt_tools_pc" "$src/examples/qt_tools/qt_tools.cpp" \
      $(pkg-config --cflags --libs kivarraybtn-qt)
    runs "$scratch/qt_tools_pc"
    echo "consumer.sh: qt: the Qt example built both ways and ran"
    exit 0
    ;;
  gtk)
    install_prefix
    for f in include/kivarraybtn/integrations/gtk/kiv_gtk_array_btn.h \
             "$libdir/cmake/kivarraybtn/kivarraybtn-gtkTargets.cmake" "$libdir/pkgconfig/kivarraybtn-gtk.pc"; do
      [ -f "$scratch/prefix/$f" ] || { echo "consumer.sh: $f was not installed"; exit 1; }
    done
    gtk_example=$src/examples/gtk_tools
    cmake -S "$gtk_example" -B "$scratch/consumer" -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_PREFIX_PATH="$scratch/prefix" >"$scratch/configure.log" ||
      { cat "$scratch/configure.log"; exit 1; }
    expect_package_dir "$scratch/prefix/$libdir/cmake/kivarraybtn"
    cmake --build "$scratch/consumer" -j 2 >"$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
    export PKG_CONFIG_PATH=$scratch/prefix/$libdir/pkgconfig
    # shellcheck disable=SC2046
    c++ -std=c++20 -o "$scratch/consumer/gtk_tools_pc" "$gtk_example/gtk_tools.cpp" \
      $(pkg-config --cflags --libs kivarraybtn-gtk)
    # Both programs start: asked for an option GTK does not know, GLib refuses it and exits 1
    # after the libraries have been loaded and GTK has parsed its arguments.
    for program in "$scratch/consumer/gtk_tools" "$scratch/consumer/gtk_tools_pc"; do
      out=$(env -u DISPLAY "$program" --no-such-option 2>&1) && { echo "consumer.sh: $program took an unknown option"; exit 1; }
      grep -q "no-such-option" <<<"$out" || { echo "consumer.sh: $program did not start: $out"; exit 1; }
    done
    ;;
  *) echo "consumer.sh: unknown way '$way'"; exit 2 ;;
esac
echo "consumer.sh: $way: the palette built and drew as expected"
