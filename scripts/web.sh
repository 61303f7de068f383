#!/usr/bin/env bash
# The web edition of Gridora Creator.
#   scripts/web.sh build   installs its tools (Debian's emscripten and chromium, the npm
#                          packages of web/package-lock.json), builds zlib, libpng,
#                          pugixml, libwebp and giflib from Debian's sources for
#                          WebAssembly once, and builds
#                          the page with its module, icons and compressed copies into
#                          build-web/site
#   scripts/web.sh serve [PORT]  serves build-web/site on 127.0.0.1 (PORT 0: any free one),
#                          its pre-compressed copies to browsers that take them
#   scripts/web.sh test    runs the core's painting and editor tests under node and the
#                          browser tests against build/gridora-cli (built natively first)
#   scripts/web.sh bench   times the page against the native renderer
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
deps=$out/deps
# Debian's emcc loads acorn and its other node modules from here, whichever node is first
# on the PATH.
export NODE_PATH=/usr/share/nodejs
node=$(command -v node || echo /usr/bin/node)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Source packages need a deb-src line; one is added beside the binary sources when none exists.
ensure_source_lists() {
  if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      sudo_if_needed tee /etc/apt/sources.list.d/gridora-web-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      sudo_if_needed tee /etc/apt/sources.list.d/gridora-web-src.list >/dev/null
  fi
  sudo_if_needed apt-get update -qq
}

install_tools() {
  if [ ! -x /usr/bin/emcc ] || [ ! -x /usr/bin/chromium ] || [ ! -f /usr/include/SimpleIni.h ] || [ ! -x /usr/bin/dpkg-source ]; then
    sudo_if_needed apt-get update -qq
    DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq emscripten chromium dpkg-dev libsimpleini-dev
  fi
  # Brotli makes the smallest pre-compressed copies of the page's files.
  if [ ! -x /usr/bin/brotli ]; then
    DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq brotli
  fi
  # Any node from 18 on runs the tests; Debian's comes with emscripten, npm may be apart.
  if ! command -v npm >/dev/null; then
    DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq npm
  fi
  # npm ci only when the lock file changed since the last install (a copy of it marks that).
  if ! cmp -s web/package-lock.json web/node_modules/.installed-from-lock 2>/dev/null; then
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
    cp web/package-lock.json web/node_modules/.installed-from-lock
  fi
}

# Fetches and unpacks Debian's source of PKG into the current folder: the newest version
# the mirror has (a mirror may lag behind the newest security update).
fetch_source() {
  local version
  for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rVu); do
    apt-get source -qq "$1=$version" >/dev/null 2>&1 && return
  done
  echo "web: no source of $1 could be fetched" >&2
  return 1
}

# zlib, libpng and pugixml for the target, from Debian's source packages, into $deps/prefix.
build_libraries() {
  local prefix=$deps/prefix
  [ -f "$prefix/.complete" ] && return
  ensure_source_lists
  rm -rf "$deps" && mkdir -p "$deps/src" "$prefix/include"
  (cd "$deps/src" && fetch_source zlib && fetch_source libpng1.6 && fetch_source pugixml)
  local zlib png pugi
  zlib=$(find "$deps/src" -maxdepth 1 -type d -name 'zlib-*' | head -1)
  png=$(find "$deps/src" -maxdepth 1 -type d -name 'libpng1.6-*' | head -1)
  pugi=$(find "$deps/src" -maxdepth 1 -type d -name 'pugixml-*' | head -1)
  # zlib's configure step writes zconf.h for the target (z_off_t and friends); without it
  # adler32_combine goes wrong for pictures of 512 rows or more.
  (cd "$zlib" && CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
     emmake make -j2 libz.a >/dev/null && emmake make install >/dev/null)
  emcmake cmake -S "$png" -B "$deps/build-png" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >/dev/null
  cmake --build "$deps/build-png" >/dev/null && cmake --install "$deps/build-png" >/dev/null
  emcmake cmake -S "$pugi" -B "$deps/build-pugixml" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF >/dev/null
  cmake --build "$deps/build-pugixml" >/dev/null && cmake --install "$deps/build-pugixml" >/dev/null
  # SimpleIni is one header, the same for every target: Debian's libsimpleini-dev has it.
  cp /usr/include/SimpleIni.h "$prefix/include/"
  touch "$prefix/.complete"
}

# libwebp and giflib for the target (the animations), from Debian's source packages, into
# $deps/prefix beside the libraries above; a marker of their own lets a tree made before
# them gain them without building the others again.
build_animation_libraries() {
  local prefix=$deps/prefix
  [ -f "$prefix/.complete-animation" ] && return
  ensure_source_lists
  rm -rf "$deps/src/anim" "$deps/build-webp" "$deps/build-gif" && mkdir -p "$deps/src/anim" "$deps/build-gif"
  (cd "$deps/src/anim" && fetch_source libwebp && fetch_source giflib)
  local webp gif
  webp=$(find "$deps/src/anim" -maxdepth 1 -type d -name 'libwebp-*' | head -1)
  gif=$(find "$deps/src/anim" -maxdepth 1 -type d -name 'giflib-*' | head -1)
  # The library alone: no tools, no decoders of other formats, no threads.
  emcmake cmake -S "$webp" -B "$deps/build-webp" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF \
    -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF \
    -DWEBP_BUILD_WEBP_JS=OFF -DWEBP_USE_THREAD=OFF -DWEBP_ENABLE_SIMD=OFF >/dev/null
  cmake --build "$deps/build-webp" -j2 >/dev/null && cmake --install "$deps/build-webp" >/dev/null
  # giflib builds with a plain makefile: its library sources compiled straight into an archive.
  local source
  for source in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    emcc -O2 -c "$gif/$source.c" -o "$deps/build-gif/$source.o"
  done
  emar rcs "$prefix/lib/libgif.a" "$deps/build-gif"/*.o
  cp "$gif/gif_lib.h" "$prefix/include/"
  touch "$prefix/.complete-animation"
}

build_site() {
  emcmake cmake -S . -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$deps/prefix" -DCMAKE_PREFIX_PATH="$deps/prefix" \
    -DGRIDORA_BUILD_SHELL=OFF -DGRIDORA_BUILD_BENCH=OFF -DGRIDORA_BUILD_TESTS="${GRIDORA_WEB_TESTS:-ON}" >/dev/null
  cmake --build "$out/wasm"
  rm -rf "$out/site" && mkdir -p "$out/site"
  cp web/site/* "$out/site/"
  cp "$out/wasm/src/web/gridora-core.js" "$out/wasm/src/web/gridora-core.wasm" "$out/site/"
  # The icons are paintings of the core itself.
  "$node" --no-experimental-fetch web/make-icons.mjs "$out/site"
  # The service worker's cache is named after the files it holds, so a new build
  # replaces it.
  local version
  version=$(cd "$out/site" && cat $(ls | grep -v '^sw\.js$') | sha256sum | cut -c1-16)
  sed -i "s/^const Version = 'development';/const Version = '$version';/" "$out/site/sw.js"
  # Pre-compressed copies, which web/serve.mjs (or any static host set up for them)
  # sends to browsers that take them.
  local file
  for file in "$out/site"/*; do
    case "$file" in *.png) continue ;; esac
    gzip -9 -n -k -f "$file"
    if command -v brotli >/dev/null; then brotli -q 11 -k -f "$file"; fi
  done
  echo "web: the page is in $out/site"
}

case "${1:-}" in
  build)
    install_tools
    build_libraries
    build_animation_libraries
    build_site
    ;;
  serve)
    [ -f "$out/site/index.html" ] || { echo "web: no page yet: run scripts/web.sh build first" >&2; exit 1; }
    exec "$node" web/serve.mjs "$out/site" "${2:-8080}"
    ;;
  test)
    [ -x build/gridora-cli ] || { echo "web: build/gridora-cli is missing: build the native renderer first" >&2; exit 1; }
    [ -f "$out/site/index.html" ] || { echo "web: no page yet: run scripts/web.sh build first" >&2; exit 1; }
    (cd "$out/wasm" && ctest --output-on-failure -j2)
    "$node" --test web/test/browser.test.mjs
    ;;
  bench)
    cmake --build build --target gridora-paint-timing
    [ -x build/gridora-cli ] || { echo "web: build/gridora-cli is missing: build the native renderer first" >&2; exit 1; }
    "$node" web/bench/bench.mjs "$out/site" build/gridora-paint-timing build/gridora-cli
    ;;
  *)
    echo "usage: scripts/web.sh build | serve [PORT] | test | bench" >&2
    exit 2
    ;;
esac
