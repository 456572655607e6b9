// What the name of an output stands for: a path split into its directory
// and name, the process's own descriptors however they are spelled, and the
// system's entries, found by what the directories are.
#include <climits>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/output_name.h"
#include "support.h"

namespace {

struct SplitCase {
	const char* path;
	const char* dir;
	const char* name;
};

TEST(OutputName, SplitPathAtTheLastSlash)
{
	// A path with no slash lies in ".", and "/" stays whole as the directory, since cutting
	// "/out.ips" before its slash would leave no directory to open. An empty name marks a path
	// that names a directory. Only the last slash goes: "a//b" gives "a/" and "b".
	for (const SplitCase& c : {SplitCase{"out.ips", ".", "out.ips"}, SplitCase{"/out.ips", "/", "out.ips"},
	                           SplitCase{"build/out.ips", "build", "out.ips"},
	                           SplitCase{"a/b/out.ips", "a/b", "out.ips"}, SplitCase{"build/", "build", ""},
	                           SplitCase{"/", "/", ""}, SplitCase{"", ".", ""}, SplitCase{"a//b", "a/", "b"}}) {
		// Neither word is expected by a case, so a string that splitPath leaves untouched fails
		// even where the expected name is empty.
		std::string dir = "unset", name = "unset";
		splitPath(c.path, dir, name);
		EXPECT_EQ(dir, c.dir) << c.path;
		EXPECT_EQ(name, c.name) << c.path;
	}
}

struct DescriptorCase {
	std::string path;
	int fd; // -1: not one of the process's descriptors
};

TEST(OutputName, DescriptorsHoweverTheyAreSpelled)
{
	// Nothing here opens descriptor 17 or INT_MAX: the name alone decides, not whether the
	// descriptor is open. The number must be plain decimal that fits an int, so 2147483648 gives
	// -1 instead of wrapping to a negative value.
	for (const DescriptorCase& c : {
		     DescriptorCase{"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2},
		     {"//dev/stdout", 1}, {"/dev/./stdout", 1}, {"/dev/../dev/stderr", 2},
		     {"/dev/fd/1", 1}, {"/proc/self/fd/2", 2}, {"/dev/fd/0", 0}, {"/dev/fd/17", 17},
		     {"/dev/fd/2147483647", INT_MAX},
		     // Not as the system spells a descriptor.
		     {"/dev/fd/01", -1}, {"/dev/fd/+1", -1}, {"/dev/fd/-1", -1}, {"/dev/fd/1x", -1}, {"/dev/fd/", -1},
		     {"/dev/fd/2147483648", -1}, {"/dev/fd/99999999999999999999", -1},
		     // Other entries, and the standard names elsewhere.
		     {"/dev/null", -1}, {"/dev/shm/stdout", -1}, {"/dev/stdout/", -1}, {"stdout", -1}, {"fd/1", -1},
		     {"/nonexistent/stdout", -1}, {"", -1}}) {
		EXPECT_EQ(descriptorNamed(c.path.c_str()), c.fd) << c.path;
	}
}

TEST(OutputName, DescriptorsThroughALinkedDirectory)
{
	ScratchDir dir;
	// Both links lead to the real directories under other names, so comparing the text of the path
	// with "/dev/" would miss them.
	ASSERT_EQ(symlink("/dev", (dir / "devices").c_str()), 0);
	ASSERT_EQ(symlink("/proc/self/fd", (dir / "fds").c_str()), 0);
	std::filesystem::create_directory(dir / "dev");
	writeFile(dir / "dev/stdout", "");
	EXPECT_EQ(descriptorNamed((dir / "devices/stdout").c_str()), 1);
	EXPECT_EQ(descriptorNamed((dir / "fds/2").c_str()), 2);
	EXPECT_EQ(descriptorNamed((dir / "dev/stdout").c_str()), -1); // a folder named dev is not /dev
}

struct SystemCase {
	std::string path;
	bool system;
};

TEST(OutputName, SystemEntriesAreOfDevAndProc)
{
	ScratchDir dir;
	ASSERT_EQ(symlink("/proc/self", (dir / "self").c_str()), 0);
	ASSERT_EQ(symlink("/dev", (dir / "devices").c_str()), 0);
	// The directory decides, so an entry that doesn't exist in /dev still counts. The answer
	// overlaps with descriptorNamed: /dev/stdout and /proc/self/fd/1 are system entries here and
	// descriptors above.
	for (const SystemCase& c : {SystemCase{"/dev/null", true}, {"/dev/full", true}, {"/dev/nonexistent", true},
	                            {"/dev/stdout", true}, {"//dev/./null", true}, {"/proc/self/status", true},
	                            {"/proc/self/fd/1", true}, {"/proc/sys/kernel/hostname", true},
	                            {dir / "self/status", true}, {dir / "devices/null", true},
	                            // Below /dev's subdirectories, and elsewhere.
	                            {"/dev/shm/out.ips", false}, {dir / "out.ips", false}, {"out.ips", false},
	                            {"/nonexistent/null", false}}) {
		EXPECT_EQ(isSystemEntry(c.path.c_str()), c.system) << c.path;
	}
}

TEST(OutputName, WritableDescriptors)
{
	int ends[2];
	ASSERT_EQ(pipe(ends), 0);
	EXPECT_FALSE(isWritableDescriptor(ends[0]));
	EXPECT_TRUE(isWritableDescriptor(ends[1]));
	int both = open("/dev/null", O_RDWR);
	ASSERT_GE(both, 0);
	EXPECT_TRUE(isWritableDescriptor(both));
	close(both);
	close(ends[0]);
	close(ends[1]);
	// Ask before anything else is opened: a new descriptor could take the freed number and be
	// writable.
	EXPECT_FALSE(isWritableDescriptor(ends[1])); // closed
}

} // namespace
