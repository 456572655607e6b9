// The context lines of a failure in an assembly source: where the source
// was included from, up to the linker script's line that named it, and for
// an .include that could not be opened where it was looked for, and where
// in the project a file of that name lies.
#ifndef ROMQUARRY_MESSAGES_INCLUDE_CONTEXT_H
#define ROMQUARRY_MESSAGES_INCLUDE_CONTEXT_H

#include <cstdint>
#include <string>
#include <vector>

// One file being read, and the line of it being read: a chain of them leads
// from an included file to the source that included it, and on to the
// linker script, whose frame has no `including` and is marked `script`.
struct IncludeFrame {
	const char* path; // as opened
	int32_t line;     // shown as unsigned: a --gas line counts on past 2^31
	const IncludeFrame* including;
	bool script = false;
};

// "included from PATH:LINE": one step of a chain.
void contextIncludedAt(const char* path, int32_t line);

// contextIncludedAt for each frame that was included, then "named in
// PATH:LINE" for the linker script's line; nothing for a null chain.
void contextIncludedFrom(const IncludeFrame* frame);

// The context lines of an .include of `path` that opened nowhere (see
// contextIncludeReason, contextIncludedFrom, contextIncludeSearched).
void contextOpenInclude(const std::string& path, const std::string& tried, int error, const IncludeFrame* from,
                        const std::vector<std::string>& dirs);

// An .include of `path` that opened nowhere (see contextIncludeReason and
// contextIncludeSearched); `from` is the line that includes it.
[[noreturn]] void failOpenInclude(const std::string& path, const std::string& tried, int error,
                                  const IncludeFrame* from, const std::vector<std::string>& dirs);
// A source that cannot be opened ends the run: the message, the system's
// reason and, for a source the linker script names, its line there.
[[noreturn]] void failOpenSource(const char* path, int error, const IncludeFrame* namedIn);

// The reason an .include of `path` opened nowhere: `error`, met at
// `tried`, which is named when it is not `path` as written.
void contextIncludeReason(const std::string& path, const std::string& tried, int error);

// When an .include of `path` does not exist (`error` is ENOENT or
// ENOTDIR): where it was looked for (the working directory, then `dirs` in
// order) and a hint that names -I, with the directory of the project that
// holds a file of that name where there is one.
void contextIncludeSearched(const std::string& path, const std::vector<std::string>& dirs, int error);

// The directory below the working directory, searched nearest first, in
// which `path` names a regular file, or "" when there is none. Hidden and
// build folders are passed over, symbolic links are not followed, and the
// search gives up after INCLUDE_HINT_ENTRIES directory entries.
static const uint32_t INCLUDE_HINT_ENTRIES = 100000;
std::string findInProject(const std::string& path);

#endif
