#!/bin/bash
# Drives the bash completion of vantrel-cli as bash does, with COMP_WORDS and COMP_CWORD set, and
# compares what it offers with what each case expects. Given the program, it also checks that the
# completion offers exactly the options that each --help lists.
# Usage: completion_test.sh <completion script> [<vantrel-cli>]
set -u
export LC_ALL=C

script=${1:?usage: completion_test.sh <completion script> [<vantrel-cli>]}
cli=${2:-}
here=$(dirname "$0")
# shellcheck source=../support/cli_help.sh
. "$here/../support/cli_help.sh"
# shellcheck source=/dev/null
. "$script"

failures=0
fail() {
    echo "completion_test: $*" >&2
    failures=$((failures + 1))
}

# What the completion offers for a command line whose last word is being completed, sorted and
# on one line.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vantrel_cli
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

# check <case name> <expected, space-separated and sorted> <words...>
check() {
    local name=$1 expected=$2
    shift 2
    local got
    got=$(offered "$@")
    [[ $got == "$expected" ]] || fail "$name: for '$*' expected '$expected', got '$got'"
}

interfaces=$(find /sys/class/net -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ' | sed 's/ $//')
[[ -n $interfaces ]] || fail "the host shows no interface in /sys/class/net"

csvDir=$(mktemp -d)
trap 'rm -rf "$csvDir"' EXIT
mkdir "$csvDir/line3"
touch "$csvDir/cameras.csv" "$csvDir/CELL.CSV" "$csvDir/notes.txt"

check "commands"                    "adopt config doctor info interfaces name reset scan set" vantrel-cli ""
check "command by prefix"           "scan set"                   vantrel-cli s
check "program options"             "--help --version -h"        vantrel-cli -
check "scan options"                "--help --interface --json --unicast --wait" vantrel-cli scan --
check "set options after addresses" "--gateway"                  vantrel-cli set 001A2B3C4D5E 192.0.2.20 255.255.255.0 --g
check "reset options after its MAC" "--help --interface --json -h" vantrel-cli reset 001A2B3C4D5E -
check "info options after its target" "--help --interface --json --wait -h" vantrel-cli info 192.0.2.20 -
check "config options"              "--dhcp --from --gateway --help --interface --json --link-local-only --persistent --set-first --wait" vantrel-cli config 001A2B3C4D5E --
check "--from after --persistent"   "--from"                     vantrel-cli config --persistent --fr
check "config after its mask"       "--gateway"                  vantrel-cli config 192.0.2.20 --persistent 192.0.2.20 255.255.255.0 --g
check "no value for --persistent"   ""                           vantrel-cli config 192.0.2.20 --persistent ""
check "no value for its mask"       ""                           vantrel-cli config 192.0.2.20 --persistent 192.0.2.20 ""
check "no value for its mask after =" ""                         vantrel-cli config 192.0.2.20 --persistent = 192.0.2.20 ""
check "adopt options"               "--dry-run --help --interface --json --no-probe --persistent --range --wait" vantrel-cli adopt --
check "adopt options after --persistent" "--dry-run"             vantrel-cli adopt --persistent --d
check "no value for --range"        ""                           vantrel-cli adopt --range ""
check "doctor options"              "--camera --help --interface --json --no-stream-test --wait" vantrel-cli doctor --
check "no value for --camera"       ""                           vantrel-cli doctor --camera ""
check "name options after its name" "--help --interface --json --wait -h" vantrel-cli name 192.0.2.20 cam1 -
check "no command after a command"  ""                           vantrel-cli scan ""
check "no value for --wait"         ""                           vantrel-cli scan --wait ""
check "no value for --gateway"      ""                           vantrel-cli set --gateway ""
check "interface names"             "$interfaces"                vantrel-cli scan --interface ""
check "interface by prefix"         "lo"                         vantrel-cli set --interface lo
check "interface after ="           "$interfaces"                vantrel-cli scan --interface =
check "interface by prefix after =" "lo"                         vantrel-cli scan --interface = lo
check "command after --help"        "--help --interface --json --unicast --wait" vantrel-cli --help scan --
(cd "$csvDir" && check "CSV files and folders" "CELL.CSV cameras.csv line3" vantrel-cli set --from "") ||
    failures=$((failures + 1))
(cd "$csvDir" && check "CSV files after config's --persistent --from" "CELL.CSV cameras.csv line3" \
    vantrel-cli config --persistent --from "") || failures=$((failures + 1))

if [[ -n $cli ]]; then
    # The completion's options against the program's own.
    expected=$("$cli" --help | help_options | tr '\n' ' ' | sed 's/ $//')
    expected=$(printf '%s\n' $expected | sort | tr '\n' ' ' | sed 's/ $//')
    check "the program's --help" "$expected" vantrel-cli -
    commands=$("$cli" --help | help_subcommands | tr '\n' ' ' | sed 's/ $//')
    check "the program's commands" "$commands" vantrel-cli ""
    for command in $commands; do
        expected=$("$cli" "$command" --help | help_options | sort | tr '\n' ' ' | sed 's/ $//')
        check "$command --help" "$expected" vantrel-cli "$command" -
    done
fi

((failures == 0)) || exit 1
echo "completion_test: every case offers what it should"
