#!/bin/sh
# The app library as the programs that link it see it.
# Usage: app_link_check.sh <library> <program>...
#  - The library calls its own functions directly, not through its procedure
#    linkage table: each such call was a lookup by name at start.
#  - The library points at its own data (vtables, type information, meta
#    objects) directly too: each such pointer was a lookup by name at load.
#  - No program holds a copy of a function the library exports: the library
#    calls its own, so the copy's registries (channels, clocks, zones) would
#    be others than the library's.
set -eu
library=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# Relocations of the linkage table against a symbol the library defines have
# a value other than zero.
readelf -W --relocs "$library" | awk '$3 == "R_X86_64_JUMP_SLOT" && $4 !~ /^0+$/ { print $5 }' > "$work/own_slots"
if [ -s "$work/own_slots" ]; then
    echo "$library binds $(wc -l < "$work/own_slots") of its own functions at run time, among them:"
    head -n 5 "$work/own_slots" | c++filt
    status=1
fi

# Pointers to data the library defines, bound by name at load: a value other
# than zero.
readelf -W --relocs "$library" | awk '($3 == "R_X86_64_64" || $3 == "R_X86_64_GLOB_DAT") && $4 !~ /^0+$/ { print $5 }' \
    > "$work/own_data"
if [ -s "$work/own_data" ]; then
    echo "$library binds $(wc -l < "$work/own_data") pointers to its own data at load, among them:"
    head -n 5 "$work/own_data" | c++filt
    status=1
fi

nm -D --defined-only "$library" | awk '$2 == "T" { print $3 }' | sort -u > "$work/exported"
if [ ! -s "$work/exported" ]; then
    echo "$library exports no function: nothing to compare with"
    exit 1
fi
for program in "$@"; do
    nm -D --defined-only "$program" | awk '$2 == "T" { print $3 }' | sort -u > "$work/defined"
    comm -12 "$work/defined" "$work/exported" > "$work/copies"
    if [ -s "$work/copies" ]; then
        echo "$program holds its own copy of $(wc -l < "$work/copies") functions of $library, among them:"
        head -n 5 "$work/copies" | c++filt
        status=1
    fi
done
exit $status
