# Shared set-up of scripts/demo and scripts/test: installs with apt what the
# build needs when it is missing.  Sourced, not run.
quarn_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

quarn_need=()
command -v g++ >/dev/null 2>&1 || quarn_need+=(g++)
command -v cmake >/dev/null 2>&1 || quarn_need+=(cmake)
command -v ninja >/dev/null 2>&1 || quarn_need+=(ninja-build)
command -v tmux >/dev/null 2>&1 || quarn_need+=(tmux)
[ -e /usr/include/ncursesw/curses.h ] || [ -e /usr/include/ncursesw/ncurses.h ] || quarn_need+=(libncurses-dev)
[ -e /usr/include/gtest/gtest.h ] || quarn_need+=(libgtest-dev)
[ -e /usr/include/gmock/gmock.h ] || quarn_need+=(libgmock-dev)
[ -e /usr/include/benchmark/benchmark.h ] || quarn_need+=(libbenchmark-dev)
# The package and manual page tests: cpack's run-time dependencies, dpkg -x,
# man -l and groff.
command -v dpkg-shlibdeps >/dev/null 2>&1 || quarn_need+=(dpkg-dev)
command -v man >/dev/null 2>&1 || quarn_need+=(man-db)
command -v groff >/dev/null 2>&1 || quarn_need+=(groff-base)
# The fuzz build (scripts/fuzz): clang and its fuzzer runtime.
quarn_clang=clang++-14
command -v $quarn_clang >/dev/null 2>&1 || quarn_need+=(clang-14)
compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || quarn_need+=(libclang-rt-14-dev)
# The PNG map (libpng) and the tests of the HTML map: a JSON reader for the
# browser's DevTools pipe and a headless Chromium.
[ -e /usr/include/png.h ] || quarn_need+=(libpng-dev)
[ -e /usr/include/nlohmann/json.hpp ] || quarn_need+=(nlohmann-json3-dev)
command -v chromium >/dev/null 2>&1 || quarn_need+=(chromium)

if [ ${#quarn_need[@]} -gt 0 ]; then
  echo "Installing: ${quarn_need[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${quarn_need[@]}"
fi

quarn_jobs=${QUARN_JOBS:-$(nproc 2>/dev/null || echo 2)}
