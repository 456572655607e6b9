#!/bin/sh
# Checks that the manual page lists every text of the --gas reading's
# message table: for each constant, the longest piece of its format between
# conversions (its first 40 characters) must stand in romquarry.1, read with
# the roff escapes for "-" and '"' undone. The pieces that "this condition
# decides" puts in (GAS_DECIDES_*) are named in the page's prose instead,
# and GAS_TOO_MANY_STATEMENTS and GAS_TOO_MANY_SYMBOL_EVALUATIONS are met
# only where a caller sets a bound on the work (statements read, symbols
# worked out), which the program never does.
# Usage: manual_messages.sh SOURCE_ROOT
set -eu
cd "$1"

manual=$(mktemp "${TMPDIR:-/tmp}/romtools-manual-XXXXXX")
trap 'rm -f "$manual" "$manual.missing"' EXIT
sed -e 's/\\-/-/g' -e 's/\\(dq/"/g' -e 's/\\&//g' romquarry/romquarry.1 >"$manual"

# One line per constant: its name, a tab, its text with the literals joined.
awk '
	/^static const char [A-Z_]*\[\] =/ { name = $4; sub(/\[\]$/, "", name); text = ""; open = 1 }
	open {
		line = $0
		while (match(line, /"([^"\\]|\\.)*"/)) {
			text = text substr(line, RSTART + 1, RLENGTH - 2)
			line = substr(line, RSTART + RLENGTH)
		}
		if ($0 ~ /;[ \t]*(\/\/.*)?$/) { print name "\t" text; open = 0 }
	}
' romquarry/messages/gas_messages.h | while IFS="$(printf '\t')" read -r name text; do
	case $name in GAS_DECIDES_* | GAS_TOO_MANY_STATEMENTS | GAS_TOO_MANY_SYMBOL_EVALUATIONS) continue ;; esac
	piece=$(printf '%s\n' "$text" | sed -e 's/\\n$//' -e 's/\\"/"/g' |
		awk '{ n = split($0, parts, /%[-0-9.*]*(ll|l|z)?[a-z]/); best = ""
		       for (i = 1; i <= n; i++) if (length(parts[i]) > length(best)) best = parts[i]
		       print substr(best, 1, 40) }')
	if [ -z "$piece" ] || ! grep -qF -- "$piece" "$manual"; then
		echo "romquarry.1 does not list $name: \"$text\""
	fi
done >"$manual.missing"
cat "$manual.missing" >&2
test ! -s "$manual.missing"
