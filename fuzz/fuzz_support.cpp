#include "fuzz_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

#include "common/fail.h"
#include "ips/ips.h"
#include "romquarry/output/merge.h"

// The first line of the failure being reported, until endFailure throws it.
static std::string failureFirstLine;

void failureLineWith(const char* format, va_list args)
{
	char message[4096];
	vsnprintf(message, sizeof message, format, args);
	failureFirstLine = message;
}

void failureLine(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	failureLineWith(format, args);
	va_end(args);
}

// Context lines are formatted, so that their arguments are checked, and
// dropped: the targets compare first lines.
void contextLine(const char* format, ...)
{
	char line[4096];
	va_list args;
	va_start(args, format);
	vsnprintf(line, sizeof line, format, args);
	va_end(args);
}

void contextReason(int error)
{
	if (error != 0)
		contextLine("%s", strerror(error));
}

void contextOutOfMemory()
{
	contextLine("out of memory");
}

void endFailure()
{
	throw FuzzFailure{failureFirstLine};
}

void failWith(const char* format, va_list args)
{
	failureLineWith(format, args);
	endFailure();
}

void fail(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	failWith(format, args);
}

extern "C" FILE* __real_fopen(const char* path, const char* mode);
extern "C" int __real_fclose(FILE* stream);

MemoryFiles memoryFiles;

// The path with "." and empty parts dropped and ".." applied; false when it
// leaves the top.
static bool normalise(const char* path, std::string& out)
{
	std::vector<std::string> parts;
	std::string part;
	for (const char* p = path;; p++) {
		if (*p != '/' && *p != '\0') {
			part += *p;
			continue;
		}
		if (part == "..") {
			if (parts.empty())
				return false;
			parts.pop_back();
		} else if (!part.empty() && part != ".") {
			parts.push_back(part);
		}
		part.clear();
		if (*p == '\0')
			break;
	}
	out.clear();
	for (size_t i = 0; i < parts.size(); i++)
		out += (i ? "/" : "") + parts[i];
	return path[0] != '/';
}

extern "C" FILE* __wrap_fopen(const char* path, const char* mode)
{
	// The scans only read; what is opened for writing is libFuzzer's (the
	// input of an out-of-memory or slow run, reported while it goes on).
	if (!memoryFiles.active || mode[0] != 'r')
		return __real_fopen(path, mode);
	if (memoryFiles.opensLeft == 0) {
		errno = EMFILE;
		return nullptr;
	}
	memoryFiles.opensLeft--;
	std::string name;
	errno = ENOENT;
	if (!normalise(path, name))
		return nullptr;
	auto found = memoryFiles.files.find(name);
	if (found == memoryFiles.files.end()) {
		auto below = memoryFiles.files.lower_bound(name + "/");
		if (below != memoryFiles.files.end() && below->first.compare(0, name.size() + 1, name + "/") == 0)
			errno = EISDIR;
		return nullptr;
	}
	static char none;
	std::string& bytes = found->second;
	FILE* stream = fmemopen(bytes.empty() ? &none : &bytes[0], bytes.size(), mode);
	if (stream)
		memoryFiles.open.push_back(stream);
	return stream;
}

// stat on the files in memory, for the readers that look a file up before
// they open it: a file is a regular file of its size, with an inode of its
// own; a folder of them is a directory.
extern "C" int __real_stat(const char* path, struct stat* st);
extern "C" int __wrap_stat(const char* path, struct stat* st)
{
	if (!memoryFiles.active)
		return __real_stat(path, st);
	std::string name;
	errno = ENOENT;
	if (!normalise(path, name))
		return -1;
	memset(st, 0, sizeof *st);
	st->st_dev = 1;
	auto found = memoryFiles.files.find(name);
	if (found != memoryFiles.files.end()) {
		st->st_mode = S_IFREG | 0644;
		st->st_size = off_t(found->second.size());
		st->st_ino = ino_t(std::distance(memoryFiles.files.begin(), found) + 2);
		return 0;
	}
	auto below = memoryFiles.files.lower_bound(name + "/");
	if (name.empty() ||
	    (below != memoryFiles.files.end() && below->first.compare(0, name.size() + 1, name + "/") == 0)) {
		st->st_mode = S_IFDIR | 0755;
		st->st_ino = 1;
		return 0;
	}
	return -1;
}

extern "C" int __wrap_fclose(FILE* stream)
{
	for (size_t i = 0; i < memoryFiles.open.size(); i++) {
		if (memoryFiles.open[i] == stream) {
			memoryFiles.open.erase(memoryFiles.open.begin() + long(i));
			break;
		}
	}
	return __real_fclose(stream);
}

void setMemoryFile(const std::string& path, const uint8_t* data, size_t size)
{
	memoryFiles.files[path].assign(reinterpret_cast<const char*>(data), size);
}

void beginScan()
{
	memoryFiles.active = true;
	memoryFiles.opensLeft = MemoryFiles::OPEN_BUDGET;
}

void endScan()
{
	memoryFiles.active = false;
	for (FILE* stream : memoryFiles.open)
		__real_fclose(stream);
	memoryFiles.open.clear();
}

static void checkHunks(const Hunk* hunks, uint64_t count)
{
	for (uint64_t i = 0; i < count; i++) {
		if (!ipsRecordFits(IPS_FORMAT, hunks[i].offset, hunks[i].size))
			abort();
	}
}

// How the count of hunks covering a byte changes along the ROM: the offsets
// where it changes, in order, each with the change. Built from a sorted list
// of events rather than a map, which would cost an allocation per hunk.
static std::vector<std::pair<uint64_t, int64_t>> coverage(const Hunk* hunks, uint64_t count)
{
	std::vector<std::pair<uint64_t, int64_t>> events;
	events.reserve(2 * count);
	for (uint64_t i = 0; i < count; i++) {
		events.emplace_back(hunks[i].offset, 1);
		events.emplace_back(hunks[i].offset + hunks[i].size, -1);
	}
	std::sort(events.begin(), events.end(),
	          [](const std::pair<uint64_t, int64_t>& a, const std::pair<uint64_t, int64_t>& b) {
		          return a.first < b.first;
	          });
	std::vector<std::pair<uint64_t, int64_t>> changes;
	for (const auto& event : events) {
		if (!changes.empty() && changes.back().first == event.first)
			changes.back().second += event.second;
		else
			changes.push_back(event);
		if (changes.back().second == 0)
			changes.pop_back();
	}
	return changes;
}

static void checkMerge(const Hunk* hunks, uint64_t count)
{
	if (count == 0)
		return;
	count = std::min(count, MERGE_CHECK_MAX);
	std::vector<Hunk> copy(hunks, hunks + count);
	HunkList list{copy.data(), count, count};
	mergeHunks(list);
	if (list.count < 1 || list.count > count || list.capacity != count)
		abort();
	checkHunks(list.hunks, list.count);
	if (coverage(list.hunks, list.count) != coverage(hunks, count))
		abort();
}

int finishScan(ScanState& scan, bool failed)
{
	const HunkList& list = scan.hunks;
	if (list.count > list.capacity)
		abort();
	if (!failed) {
		checkHunks(list.hunks, list.count);
		checkMerge(list.hunks, list.count);
	}
	bool keep = list.count <= MERGE_CHECK_MAX;
	releaseScan(scan);
	return keep ? 0 : -1;
}
