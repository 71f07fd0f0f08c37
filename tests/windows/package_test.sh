# The ZIP for Windows (cpack in the build folder): radview.exe, the README and the manual as
# text side by side, and an .exe that imports system DLLs only (linked statically).
# Usage: bash package_test.sh <radview.exe>
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
build=$(cd "$(dirname "$1")" && pwd)
e2e_init "$1"
need cpack python3 x86_64-w64-mingw32-objdump
[ -f "$build/CPackConfig.cmake" ] || skip "$build has no CPack configuration"

(cd "$WORK" && cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$WORK/package") \
  >"$WORK/cpack.log" 2>&1 || {
  fail "cpack -G ZIP failed: $(tail -3 "$WORK/cpack.log")"
  e2e_finish
}
zip=$(ls "$WORK"/package/radview-*-windows-x86_64.zip 2>/dev/null | head -1)
[ -n "$zip" ] || {
  fail "no radview-*-windows-x86_64.zip"
  e2e_finish
}
names=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(n.split("/", 1)[1] for n in zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
expect_equal "$(tr '\n' ' ' <<<"$names")" "README.md radview.exe radview.txt " "the ZIP's files"
python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); [z.extract(n, sys.argv[2]) for n in z.namelist()]' "$zip" "$WORK/unpacked"
manual=$(ls "$WORK"/unpacked/*/radview.txt)
grep -q -- "--summary" "$manual" && ! grep -q $'\x1b\|\b' "$manual" &&
  pass "the manual is plain text" || fail "the manual is not plain text with the options"
system_dlls='^(ADVAPI32|GDI32|IMM32|KERNEL32|msvcrt|ole32|OLEAUT32|SETUPAPI|SHELL32|USER32|VERSION|WINMM)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$WORK"/unpacked/*/radview.exe | sed -n 's/^\s*DLL Name: //p')
others=$(grep -Evi "$system_dlls" <<<"$imports")
expect_equal "$others" "" "radview.exe imports system DLLs only ($(tr '\n' ' ' <<<"$imports"))"
e2e_finish
