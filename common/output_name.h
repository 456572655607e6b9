// What the name of an output stands for, found by what the directories it
// names are, not by how the path spells them.
//
// - The process's own descriptors: "stdin", "stdout" or "stderr" in the
//   directory /dev, or a descriptor number in the process's descriptor
//   directory (/proc/self/fd, which /dev/fd names), however written:
//   "//dev/stdout", "/dev/./stdout" and "/dev/fd/1" all name descriptor 1.
// - A system entry: any other entry of the directory /dev itself (not of its
//   subdirectories, such as /dev/shm), or anything under /proc. These are
//   never replaced by a file of ours.
#ifndef COMMON_OUTPUT_NAME_H
#define COMMON_OUTPUT_NAME_H

#include <string>
#include <sys/stat.h>

// `path` split at its last slash: the directory ("." for a bare name) and
// the name in it ("" when `path` ends in a slash).
void splitPath(const std::string& path, std::string& dir, std::string& name);

// The descriptor that `path` names as one of the process's own, or -1.
int descriptorNamed(const char* path);

// Whether `path` is an entry of /dev or lies under /proc (a descriptor name
// is one too: callers ask descriptorNamed first).
bool isSystemEntry(const char* path);

// The same two for `name` in the directory `dir`, which stat found as
// `st`: for a caller that has looked at the directory already.
int descriptorIn(const struct stat& st, const std::string& name);
bool isSystemDirectory(const std::string& dir, const struct stat& st);

// Whether `fd` is open for writing.
bool isWritableDescriptor(int fd);

#endif
