# Installing like a Unix program: cmake --install into a staging root, the man page, the
# Debian package's metadata and contents, and (as root on a machine without radview) the
# package installed for real, run from PATH and removed again.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
not_under_runner "cpack -G DEB packages the Linux build; the Windows build is packed as a ZIP"
need cmake cpack dpkg-deb

[ -f "$BUILD_DIR/cmake_install.cmake" ] || skip "$BUILD_DIR is not a CMake build directory"

# --- cmake --install --------------------------------------------------------------------
root="$WORK/root"
if DESTDIR="$root" cmake --install "$BUILD_DIR" --prefix /usr >"$WORK/install.log" 2>&1; then
  pass "cmake --install"
else
  fail "cmake --install: $(tail -5 "$WORK/install.log")"
fi
[ -x "$root/usr/bin/radview" ] && pass "bin/radview installed" || fail "no executable usr/bin/radview"
page="$root/usr/share/man/man1/radview.1"
[ -f "$page" ] && pass "man page installed" || fail "no usr/share/man/man1/radview.1"

# --- the man page renders without warnings and has its sections ---------------------------
if [ -f "$page" ] && command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] && pass "man page renders cleanly" || fail "groff warns: $warnings"
  rendered=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION DIALOGUE KEYS "EXIT STATUS" FILES EXAMPLE; do
    grep -q "^$section" <<<"$rendered" && pass "man page has $section" ||
      fail "man page lacks the section $section"
  done
  for text in "Archivo de entrada:" "Cantidad de valores de Theta computados:" \
    "Diagrama (1)-Horizontal (2)-Vertical:" ".OUT"; do
    grep -qF -- "$text" <<<"$rendered" && pass "man page names $text" ||
      fail "man page does not name $text"
  done
fi

# --- cpack -G DEB -------------------------------------------------------------------------
pkgdir="$WORK/pkg"
mkdir -p "$pkgdir"
if (cd "$pkgdir" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$pkgdir") \
  >"$WORK/cpack.log" 2>&1; then
  pass "cpack -G DEB"
else
  fail "cpack: $(tail -5 "$WORK/cpack.log")"
fi
deb=$(find "$pkgdir" -maxdepth 1 -name 'radview_*.deb' | head -1)
if [ -z "$deb" ]; then
  fail "no radview_*.deb was made"
  e2e_finish
fi

info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
expect_equal "$(field Package)" radview "package name"
grep -q 'libsdl2-2.0-0' <<<"$(field Depends)" && pass "depends on libsdl2-2.0-0" ||
  fail "Depends lacks libsdl2-2.0-0: $(field Depends)"
[ -n "$(field Maintainer)" ] && pass "has a maintainer" || fail "no Maintainer"
[ -n "$(field Description)" ] && pass "has a description" || fail "no Description"
expect_equal "$(field Architecture)" "$(dpkg --print-architecture)" "architecture"
grep -q '^ Version:' <<<"$info" || fail "no Version in the control file"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
grep -qx './usr/bin/radview' <<<"$contents" && pass ".deb holds /usr/bin/radview" ||
  fail ".deb lacks ./usr/bin/radview"
grep -qE '^\./usr/share/man/man1/radview\.1(\.gz)?$' <<<"$contents" &&
  pass ".deb holds the man page" || fail ".deb lacks the man page"
grep -qx './usr/share/bash-completion/completions/radview' <<<"$contents" &&
  pass ".deb holds the bash completion" || fail ".deb lacks the bash completion"
# Nothing but the program, its documentation and its completion.
allowed='\./|\./usr/|\./usr/bin/|\./usr/share/|\./usr/share/man/|\./usr/share/man/man1/'
allowed+='|\./usr/bin/radview|\./usr/share/man/man1/radview\.1(\.gz)?|\./usr/share/doc/(radview/.*)?'
allowed+='|\./usr/share/bash-completion/|\./usr/share/bash-completion/completions/'
allowed+='|\./usr/share/bash-completion/completions/radview'
strays=$(grep -vxE "$allowed" <<<"$contents")
[ -z "$strays" ] && pass ".deb holds nothing else" || fail ".deb holds more: $strays"

# --- installed for real, as root, where radview is not installed already ------------------
if [ "$(id -u)" -ne 0 ] || [ "${RADVIEW_E2E_DPKG:-1}" = 0 ]; then
  e2e_log "not root (or RADVIEW_E2E_DPKG=0): the package is not installed for real"
  e2e_finish
fi
# One installing run at a time on a machine (other build trees may run this test too).
exec 9>"${TMPDIR:-/tmp}/radview-e2e-dpkg.lock"
command -v flock >/dev/null && flock -w 300 9
if dpkg-query -W radview >/dev/null 2>&1 || [ -e /usr/bin/radview ]; then
  e2e_log "radview is installed on this machine already: the package is not installed for real"
  e2e_finish
fi
if ! dpkg -i "$deb" >"$WORK/dpkg.log" 2>&1; then
  fail "dpkg -i: $(tail -5 "$WORK/dpkg.log")"
  dpkg -r radview >/dev/null 2>&1
  e2e_finish
fi
pass "dpkg -i"
trap 'dpkg -r radview >/dev/null 2>&1; e2e_cleanup' EXIT

installed=$(PATH=/usr/bin:/bin command -v radview)
expect_equal "$installed" /usr/bin/radview "radview is on PATH"
# (Minimal systems may leave man pages out of what dpkg unpacks.)
if command -v man >/dev/null &&
  { [ -e /usr/share/man/man1/radview.1 ] || [ -e /usr/share/man/man1/radview.1.gz ]; }; then
  man -w radview >/dev/null 2>&1 && pass "man finds radview(1)" || fail "man -w radview finds nothing"
fi

# A missing listing, answers from a file, the report into a file: the installed program runs.
mkdir -p "$WORK/run"
printf 'nothere\r19\r2\r' >"$WORK/answers"
(cd "$WORK/run" && setsid -w timeout 20 radview <"$WORK/answers" >"$WORK/out" 2>"$WORK/err")
rc=$?
expect_equal "$rc" 0 "installed radview exits with 0"
grep -q 'File not found in module RADVIEW  at address [0-9A-F]\{4\}:[0-9A-F]\{4\}' "$WORK/out" &&
  pass "installed radview reports the missing file" ||
  fail "installed radview wrote: $(cat -A "$WORK/out" | head -5)"

# And a picture, when an X server can be had.
if command -v Xvfb >/dev/null && command -v nec2c >/dev/null; then
  start_x
  make_listing "$WORK/run" DIPOLE.OUT
  printf 'dipole\r%s\r2\rq' "$NEC_THETA_COUNT" >"$WORK/answers"
  (cd "$WORK/run" && setsid -w timeout 20 radview <"$WORK/answers" >"$WORK/out" 2>"$WORK/err")
  rc=$?
  expect_equal "$rc" 0 "installed radview draws and ends with 0"
  [ ! -s "$WORK/out" ] && pass "nothing on standard output" ||
    fail "standard output holds: $(cat -A "$WORK/out" | head -5)"
fi

if dpkg -r radview >"$WORK/dpkg.log" 2>&1; then
  pass "dpkg -r"
else
  fail "dpkg -r: $(tail -3 "$WORK/dpkg.log")"
fi
[ -e /usr/bin/radview ] && fail "/usr/bin/radview is still there after dpkg -r"
trap e2e_cleanup EXIT
e2e_finish
