#!/bin/sh
# Checks the desktop entry with desktop-file-validate (package desktop-file-utils).
# Usage: validate_desktop_entry.sh <desktop entry>
# Exit status 77 means the validator is missing and nothing was checked.
set -eu

entry=${1:?usage: validate_desktop_entry.sh <desktop entry>}
command -v desktop-file-validate >/dev/null 2>&1 || {
    echo "SKIPPED: desktop-file-validate not found (package desktop-file-utils)"
    exit 77
}
exec desktop-file-validate "$entry"
