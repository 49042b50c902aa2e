#!/usr/bin/env bash
# The Debian package as a player gets it: cpack builds it from BUILD_DIR, its dependencies come from the binary's
# shared libraries, apt-get installs it, and the installed game starts headless from /usr/bin with its data and
# font found in /usr/share/quorvanta. The package is removed again at the end.
# Usage: tests/package/run.sh BUILD_DIR      (needs root or sudo, dpkg-dev, appstream, desktop-file-utils)
# Prints one line a check and ends with "package: N passed, N failed"; exit status 1 when a check failed.
set -uo pipefail
build=$(cd "${1:?usage: tests/package/run.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
chmod 755 "$work"  # apt's sandbox user reads the .deb from here
passed=0
failed=0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
apt_get() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"; }
installed=0
cleanup() {
  [ "$installed" = 1 ] && apt_get remove quorvanta >"$work/remove.log" 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check NAME COMMAND...: one line, counted
  local name=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    passed=$((passed + 1))
    out=$(echo "$out" | sed '/^$/d' | tail -n 2 | tr '\n' ' ' | sed 's/ *$//')
    echo "  ok    $name${out:+: $out}"
  else
    failed=$((failed + 1))
    echo "  FAIL  $name${out:+: $(echo "$out" | tail -n 5 | tr '\n' ' ')}"
  fi
}
finish() {
  echo "package: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

make_package() {
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { tail -n 20 "$work/cpack.log"; return 1; }
  deb=$(ls "$work"/out/quorvanta_*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || { echo "no quorvanta_*.deb made"; return 1; }
  basename "$deb"
}
check "cpack makes the .deb" make_package
deb=$(ls "$work"/out/quorvanta_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || finish

depends_from_binary() {
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libsdl2 libsdl2-mixer libsdl2-ttf libbullet libsqlite3 libc6; do
    grep -q "$lib" <<<"$depends" || { echo "no $lib in Depends: $depends"; return 1; }
  done
  echo "$(tr ',' '\n' <<<"$depends" | wc -l) dependencies, libsdl2 and libbullet among them"
}
check "its dependencies come from the binary" depends_from_binary

contents() {
  local list
  list=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/quorvanta ./usr/share/quorvanta/fonts/Comfortaa-Bold.ttf \
           ./usr/share/applications/net.quorvanta.Quorvanta.desktop \
           ./usr/share/metainfo/net.quorvanta.Quorvanta.metainfo.xml \
           ./usr/share/icons/hicolor/64x64/apps/quorvanta.png ./usr/share/icons/hicolor/128x128/apps/quorvanta.png \
           ./usr/share/icons/hicolor/256x256/apps/quorvanta.png ./usr/share/icons/hicolor/512x512/apps/quorvanta.png; do
    grep -qx "$f" <<<"$list" || { echo "missing $f"; return 1; }
  done
  echo "the game, its font, the desktop entry, the metainfo and four icons"
}
check "it holds the game, its data and the desktop files" contents

install_deb() {
  (cd "$(dirname "$deb")" && apt_get install "./$(basename "$deb")") >"$work/install.log" 2>&1 ||
    { tail -n 20 "$work/install.log"; return 1; }
  dpkg-query -W -f='${Version}' quorvanta
}
check "apt-get installs it" install_deb
dpkg-query -W -f='${Status}' quorvanta 2>/dev/null | grep -q "install ok installed" && installed=1
[ "$installed" = 1 ] || finish

check "appstreamcli accepts the metainfo" appstreamcli validate --no-net /usr/share/metainfo/net.quorvanta.Quorvanta.metainfo.xml
check "the desktop entry is valid" desktop-file-validate /usr/share/applications/net.quorvanta.Quorvanta.desktop

# Headless, from elsewhere than the build tree: the game plays its first frames, answers the driver and finds its
# font where it was installed.
cat >"$work/first.script" <<'SCRIPT'
frames 40
expect run.isStart == false
screenshot start.png
autoplay on
until run.isStart == true 3
SCRIPT
starts_installed() {
  local data="$work/data"
  (cd "$work" && /usr/bin/quorvanta --headless --seed 1 --data-dir "$data" --script first.script \
    >"$work/game.out" 2>"$work/game.err") || { echo "exit status $?"; cat "$work/game.err"; return 1; }
  [ -s "$work/start.png" ] || { echo "no screenshot"; return 1; }
  grep -q "Font: /usr/share/quorvanta/fonts/Comfortaa-Bold.ttf" "$data/quorvanta.log" ||
    { echo "the installed font was not used:"; grep "Font" "$data/quorvanta.log"; return 1; }
  echo "ran its script, font from /usr/share/quorvanta"
}
check "the installed game starts headless and finds its data" starts_installed
finish
