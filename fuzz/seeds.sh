#!/bin/sh
# Writes the seed corpora, taken from the test fixtures, into DIR/apply,
# DIR/source_scan, DIR/linker_script and DIR/gas.
set -eu
dir=$1
mkdir -p "$dir/apply" "$dir/source_scan" "$dir/linker_script" "$dir/gas"
here=$(cd "$(dirname "$0")" && pwd)

# Applier: the bytes after "PATCH".
n=0
for patch in 'EOF' '\000\000\020\000\004ABCDEOF' '\000\000\020\000\000\000\004REOF' \
	'\000\000\360\000\020AAAAAAAAAAAAAAAAEOF' '\000\000\020\000\010AAAAAAAA\000\000\024\000\004BBBBEOF' \
	'\000\000\020\000\000\000\005' '\377\377\377\377\377garbage' '\000\000\001\000\001ZEOFxx' \
	'\000\020\000\000\000\000\000EOF'; do
	n=$((n + 1))
	printf "$patch" > "$dir/apply/seed$n"
done

# Source scan: t.s, then byte 0x01, then inc.s.
n=0
while IFS= read -r line; do
	n=$((n + 1))
	printf '%s\n' "$line" | sed 's/\\n/\
/g; s/\\1/\x01/g' > "$dir/source_scan/seed$n"
done <<'LINES'
	.incbin "baserom.gba", 0x123456, 0x800
.incbin "baserom.gba",0x100,0x20\n.incbin   "baserom.gba",   0x100   ,   0x20
.incbin "baserom.gba" , 0x100, 0x20\n.incbin"baserom.gba", 0x100, 0x20
.incbin "baserom.gba", 010, 8\n.incbin "baserom.gba", 0, 0x100 /* 4 bytes */
.incbin "baserom.gba", 0x100 + 0x20, 0x30\n.incbin "baserom.gba", 0x100, 0 /* 0x20 bytes */
.incbin "baserom.gba", 0x454F46, 0xFFFF\n.incbin "baserom.gba", 0x434F48, 0x1FFFF
.incbin "baserom.gba", 0x444F47, 0x20000\n.incbin "baserom.gba", 0xFFFF00, 0x10000
.incbin "baserom.gba", 0x1000000, 0x20\n.incbin "baserom.gba", 0x100, -1
.include "inc.s"\n.incbin "baserom.gba", 0x30, 1\1.incbin "baserom.gba", 0x20, 1
.include "inc.s"\1.include "inc.s"
.include ""\n.include "t.s
LINES
cp "$here/../examples/project/data/maps.s" "$dir/source_scan/example"

# Linker-script scan.
cp "$here/../examples/project/ld_script.txt" "$dir/linker_script/example"
printf '    data/a.o(.rodata);\n\tgfx/c.o(gfx_data);\n' > "$dir/linker_script/seed1"
printf 'lib/libfoo.a:bar.o(.rodata);\n    src/foo.o(.rodata);\n./src/foo.o(.rodata);\n' > "$dir/linker_script/seed2"
printf 'data/a.o(gfx_data); data/b.o(.rodata);\n/* data/foo.o(.rodata); */\n.o(.rodata);\r\n' > "$dir/linker_script/seed3"

# The --gas reading: the source of each case of the assembly case table,
# with the first file it includes (if any) after byte 0x01.
for case in "$here"/../tests/gas/cases/*/; do
	name=$(basename "$case")
	source=$case/case.s
	[ -f "$source" ] || source=$(ls "$case"*.s 2>/dev/null | head -n 1)
	[ -n "$source" ] && [ -f "$source" ] || continue
	include=$(ls "$case"*.inc "$case"inc/* 2>/dev/null | head -n 1 || true)
	{
		cat "$source"
		if [ -n "$include" ]; then
			printf '\001'
			cat "$include"
		fi
	} > "$dir/gas/$name"
done

# A macro that calls itself with an argument that doubles at each call.
printf '.macro grow x\n\tgrow \\x\\x\n.endm\n\tgrow a\n' > "$dir/gas/grow"
