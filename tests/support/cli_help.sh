# Reads vantrel-cli's --help output (CLI11's layout) for the tests that compare it with the manual
# page and the shell completion. Source it; each function reads one help text on standard input.

# Every option the help lists, one a line: "-h,--help  ..." gives -h and --help, "--wait INT=1000"
# gives --wait.
help_options() {
    sed -n 's/^[[:space:]]\{1,\}\(-[^[:space:]]*\).*/\1/p' | tr ',' '\n' | sed -n '/^-/p' | sort -u
}

# The subcommands the help lists under "Subcommands:", one a line.
help_subcommands() {
    awk '/^Subcommands:/ { inside = 1; next }
         inside && /^[^[:space:]]/ { inside = 0 }
         inside && NF { print $1 }' | sort -u
}
