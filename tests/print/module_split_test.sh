#!/usr/bin/env bash
# Printing is kept out of the viewer's start: the viewer does not link Qt Print
# Support or CUPS, the print module shows nothing but its entry point, and it
# holds no data of ours (a second copy of what lives once for the process, such
# as the colour step's kept conversions or the message box's state, would
# diverge from the viewer's own): what printing needs of those comes in through
# the entry point.
#   module_split_test.sh TAVIKVIEW PRINT_MODULE
set -euo pipefail
viewer="$1"
module="$2"
fail() { echo "FAILED: $*"; exit 1; }

needed="$(readelf -d "$viewer" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
for library in libcups libQt6PrintSupport; do
  ! grep -q "^$library" <<<"$needed" || fail "tavikview links $library"
done
echo "ok: tavikview links neither Qt Print Support nor CUPS"

exported="$(nm -D --defined-only "$module" | awk '$2 ~ /^[TDBRVW]$/ { print $3 }' |
  grep -v -e '^_init$' -e '^_fini$' -e '^__bss_start$' -e '^_edata$' -e '^_end$' || true)"
[ "$exported" = TavikPrintEntry ] || fail "the module shows more than its entry point: $exported"
echo "ok: the module shows only TavikPrintEntry"

# Variables only: the types' own descriptions (typeinfo, vtables) hold no state.
data="$(nm -C --defined-only "$module" | awk '$2 ~ /^[bBdDvV]$/' |
  grep -v -e '^[0-9a-f]* . typeinfo ' -e '^[0-9a-f]* . vtable for ' | grep 'tavik::' || true)"
[ -z "$data" ] || fail "the module holds data of its own copy of our libraries: $data"
echo "ok: the module holds no data of ours"
echo "PASSED"
