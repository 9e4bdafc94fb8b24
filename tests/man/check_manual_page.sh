#!/bin/sh
# Checks the generated manual page of vantrel-cli against the program's own --help: every option
# that `vantrel-cli --help` lists is in OPTIONS; every command has its section, holding every
# option that the command's --help adds, and an example in EXAMPLES; and the page names no option
# that the program does not have.
# Usage: check_manual_page.sh <vantrel-cli> <vantrel-cli.1>
set -eu

cli=${1:?usage: check_manual_page.sh <vantrel-cli> <page.1>}
page=${2:?usage: check_manual_page.sh <vantrel-cli> <page.1>}
. "$(dirname "$0")/../support/cli_help.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The page as plain text: roff's font changes and zero-width escapes removed.
sed -e 's/\\f[BIRP]//g' -e 's/\\&//g' -e 's/\\-/-/g' "$page" >"$work/page"

# The lines of one section (.SH) or subsection (.SS) of the page, up to the next heading.
section() {
    awk -v kind="$1" -v name="$2" '
        $1 == ".SH" || $1 == ".SS" { inside = ($1 == kind && $2 == name); next }
        inside' "$work/page"
}

# Whether an option stands in the text as a word of its own (--wait, not --wait-for).
names_option() {
    grep -qE -- "(^|[^-[:alnum:]])$1([^-[:alnum:]]|\$)"
}

failures=0
fail() {
    echo "check_manual_page: $*" >&2
    failures=$((failures + 1))
}

"$cli" --help >"$work/help"
help_options <"$work/help" >"$work/global"
help_subcommands <"$work/help" >"$work/commands"
[ -s "$work/global" ] || fail "vantrel-cli --help lists no option"
[ -s "$work/commands" ] || fail "vantrel-cli --help lists no command"

section .SH OPTIONS >"$work/options-section"
while read -r option; do
    names_option "$option" <"$work/options-section" || fail "OPTIONS does not name $option"
done <"$work/global"

section .SH EXAMPLES >"$work/examples"
cp "$work/global" "$work/all-options"
while read -r command; do
    "$cli" "$command" --help >"$work/help-$command"
    help_options <"$work/help-$command" >"$work/options-$command"
    cat "$work/options-$command" >>"$work/all-options"
    section .SS "$command" >"$work/section-$command"
    [ -s "$work/section-$command" ] || fail "no section for the command $command"
    # Options that the program's own help lists are documented once, in OPTIONS.
    grep -vxF -f "$work/global" "$work/options-$command" | while read -r option; do
        names_option "$option" <"$work/section-$command" ||
            echo "the section of $command does not name $option"
    done >"$work/missing"
    while read -r missing; do fail "$missing"; done <"$work/missing"
    grep -qE "^(\\$ )?vantrel-cli( -[^ ]+)* $command( |\$)" "$work/examples" ||
        fail "EXAMPLES has no example of $command"
done <"$work/commands"

# The other way round: an option the page names that no --help lists has gone, or never was.
grep -oE -- "(^|[^-[:alnum:]])--?[[:alpha:]][-[:alnum:]]*" "$work/page" | sed 's/^[^-]//' | sort -u |
    while read -r option; do
        grep -qxF -- "$option" "$work/all-options" || echo "the page names $option, which vantrel-cli does not have"
    done >"$work/unknown"
while read -r unknown; do fail "$unknown"; done <"$work/unknown"

[ "$failures" -eq 0 ] || exit 1
echo "check_manual_page: the page has every command and option of vantrel-cli --help"
