#!/bin/sh
# Checks which Linux-only C library functions the built programs import.
# Usage: imports_check.sh portable|default ROMQUARRY ROMSPLICE
#   portable: neither imports any, and (where strace is installed) neither
#             opens a /proc path in a run that writes to /dev/stdout
#   default:  romsplice imports copy_file_range, so the check sees imports,
#             and none but those that common/platform.h names
set -eu
mode=$1
shift
# Files and memory, then what running commands could take: waits,
# descriptors, streams of one's own and processes.
linux_only='copy_file_range|sendfile|splice|tee|vmsplice|renameat2|mremap|statx|getrandom|memfd_create|madvise'
linux_only="$linux_only|signalfd|eventfd|ppoll|epoll_create|epoll_create1|epoll_ctl|epoll_wait|epoll_pwait"
linux_only="$linux_only|pipe2|dup3|accept4|close_range|fopencookie|get_nprocs|sched_getaffinity"
linux_only="$linux_only|clone|clone3|pidfd_open|pidfd_send_signal|prctl"
linux_only="$linux_only|posix_spawn_file_actions_addchdir_np|posix_spawn_file_actions_addclosefrom_np"
# Those of them that the default build may use, each named in common/platform.h.
named='copy_file_range|madvise'
found=$(for program in "$@"; do nm -D --undefined-only "$program"; done | sed 's/@.*//' |
	awk '{ print $NF }' | grep -wE "$linux_only" || true)
if [ "$mode" = default ]; then
	echo "$found" | grep -qx copy_file_range || { echo "copy_file_range not seen in the default build" >&2; exit 1; }
	unnamed=$(echo "$found" | grep -vwE "$named" || true)
	if [ -n "$unnamed" ]; then
		echo "the default build imports Linux-only functions that common/platform.h does not name:" $unnamed >&2
		exit 1
	fi
	echo "default build imports: $(echo $found)"
	exit 0
fi
if [ -n "$found" ]; then
	echo "the portable build imports Linux-only functions: $found" >&2
	exit 1
fi
if command -v strace >/dev/null 2>&1; then
	dir=$(mktemp -d "${TMPDIR:-/tmp}/romtools-imports-XXXXXX")
	trap 'rm -rf "$dir"' EXIT
	printf 'PATCH\000\000\001\000\001ZEOF' > "$dir/p.ips"
	printf 'rom bytes' > "$dir/rom.gba"
	strace -f -qq -e trace=open,openat -o "$dir/trace" "$2" "$dir/rom.gba" "$dir/p.ips" /dev/stdout >/dev/null
	strace -f -qq -e trace=open,openat -o "$dir/trace2" "$2" "$dir/rom.gba" "$dir/p.ips" "$dir/out.gba" >/dev/null
	if grep -h '"/proc' "$dir/trace" "$dir/trace2"; then
		echo "the portable build opens /proc paths" >&2
		exit 1
	fi
fi
echo "portable build: no Linux-only imports"
