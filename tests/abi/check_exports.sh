#!/usr/bin/env bash
# Usage: check_exports.sh <include dir> <libKorvalSDK.so> <C compiler> <work dir>
# 1. Every export declared in the public headers is defined by the library,
#    proved by linking a program that takes the address of each one.
# 2. The library's dynamic symbol table holds no other function or object:
#    nothing of the static engines linked into it leaves it.
# 3. It needs no gSOAP library at run time and no text relocation.
# 4. It holds no test hook and nothing of the tests' scripted cloud (those
#    are built into the tests' archive only).
set -euo pipefail
inc=$1 lib=$2 cc=$3 work=$4
mkdir -p "$work"
declared=$(grep -rhoE 'KORVAL_STDCALL[[:space:]]+KORVAL_[A-Za-z0-9_]+[[:space:]]*\(' "$inc" \
           | sed -E 's/KORVAL_STDCALL[[:space:]]+//; s/[[:space:]]*\($//' | sort -u)
{
  echo '#include <KorvalSDK.h>'
  echo '#include <stdio.h>'
  echo 'int main(void) {'
  echo '  int n = 0;'
  for name in $declared; do echo "  n += (&$name != 0);"; done
  echo '  printf("%d\n", n);'
  echo '  return 0;'
  echo '}'
} > "$work/all_exports.c"
"$cc" -std=c99 -Wall -Wno-address -I"$inc" "$work/all_exports.c" "$lib" -Wl,-rpath,"$(dirname "$lib")" \
      -o "$work/all_exports"
"$work/all_exports" > /dev/null

exported=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBWRVuiG]$/ {print $3}' \
           | grep -vE '^(_init|_fini|_edata|_end|__bss_start)$' | sort -u)
extra=$(comm -13 <(echo "$declared") <(echo "$exported"))
missing=$(comm -23 <(echo "$declared") <(echo "$exported"))
dynamic=$(readelf -d "$lib")
status=0
if [ -n "$extra" ]; then echo "exported but not declared:"; echo "$extra" | head -50; status=1; fi
if [ -n "$missing" ]; then echo "declared but not exported:"; echo "$missing" | head -50; status=1; fi
if grep -q 'NEEDED.*libgsoap' <<< "$dynamic"; then echo "needs a gSOAP library at run time:"; grep NEEDED <<< "$dynamic"; status=1; fi
if grep -qE 'TEXTREL|FLAGS.*TEXTREL' <<< "$dynamic"; then echo "has text relocations"; status=1; fi
hooks=$(nm -C --defined-only "$lib" 2>/dev/null | grep -E 'ForTesting|ScriptedCloud|CloudScript|CloudJournal|MEM_LiveCount|MEM_LiveBytes|MEM_IsTracked|::channelTable\(\)' || true)
if [ -n "$hooks" ]; then echo "holds test hooks:"; echo "$hooks" | head -20; status=1; fi
echo "$(echo "$declared" | grep -c . || true) exports checked"
exit $status
