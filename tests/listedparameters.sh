#!/bin/sh
# Lists the tests of each test program given and fails, naming each test
# whose parameter GoogleTest prints as raw bytes ("4-byte object <00-00
# 00-00>"): a parameter without a printer shows so in the test list and in
# every failure line of its test, pointers among its bytes, so that those
# lines change from run to run and do not say which case failed.
errors=$(mktemp) || exit 1
trap 'rm -f "$errors"' EXIT
status=0
for program in "$@"; do
    if ! listing=$("$program" --gtest_list_tests 2>"$errors"); then
        echo "${program##*/}: its tests could not be listed"
        cat "$errors"
        status=1
        continue
    fi
    raw=$(printf '%s\n' "$listing" | awk -v program="${program##*/}" '
        /^[^ ]/ { suite = $1 }
        /^  / && /GetParam\(\) = .*[0-9]+-byte object </ {
            print program ": " suite $1 " prints its parameter as raw bytes:" substr($0, index($0, "GetParam()") - 1)
        }')
    if [ -n "$raw" ]; then
        printf '%s\n' "$raw"
        status=1
    fi
done
exit $status
