// The hidden file a replaced output is written to before it is renamed
// over the output.
#ifndef COMMON_TEMPORARY_FILE_H
#define COMMON_TEMPORARY_FILE_H

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Creates a new, empty file ".NAME.XXXXXX" in the directory open at `dirFd`,
// readable and writable by its owner only, and returns its descriptor, its
// name in `tempName`; -1 when none can be created. NAME is `name`,
// shortened where the whole would not fit the directory's limit on a name.
int createTemporary(int dirFd, const std::string& name, std::string& tempName);

// Links the file at `name` in the directory open at `dirFd` (a link there
// is linked itself, not followed) under a new hidden name of the same form,
// given in `linkName`; false, with errno set, when no such link can be made.
bool linkTemporary(int dirFd, const std::string& name, std::string& linkName);

// Gives the new file the old one's owner and group where the system lets us
// (as root, or a group we belong to); where it does not, the file stays ours.
void keepOwner(int fd, const struct stat& old);

// The mode a new file gets: 0666 less the umask.
mode_t newFileMode();

#endif
