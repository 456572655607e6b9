#include "fuzz_support.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "common/fail.h"
#include "ips/ips.h"
#include "romquarry/merge.h"

ScanGuard scanGuard;

void fail(const char* format, ...)
{
	char message[4096];
	va_list args;
	va_start(args, format);
	vsnprintf(message, sizeof message, format, args);
	va_end(args);
	throw FuzzFailure{message};
}

extern "C" FILE* __real_fopen(const char* path, const char* mode);
extern "C" int __real_fclose(FILE* stream);
extern "C" void* __real_realloc(void* p, size_t size);

static bool leavesDirectory(const char* path)
{
	if (path[0] == '/')
		return true;
	for (const char* p = path; (p = strstr(p, "..")) != nullptr; p += 2) {
		bool starts = p == path || p[-1] == '/';
		bool ends = p[2] == '\0' || p[2] == '/';
		if (starts && ends)
			return true;
	}
	return false;
}

extern "C" FILE* __wrap_fopen(const char* path, const char* mode)
{
	if (!scanGuard.active)
		return __real_fopen(path, mode);
	if (leavesDirectory(path))
		return nullptr;
	FILE* stream = __real_fopen(path, mode);
	if (stream)
		scanGuard.open.push_back(stream);
	return stream;
}

extern "C" int __wrap_fclose(FILE* stream)
{
	if (scanGuard.active) {
		for (size_t i = 0; i < scanGuard.open.size(); i++) {
			if (scanGuard.open[i] == stream) {
				scanGuard.open.erase(scanGuard.open.begin() + long(i));
				break;
			}
		}
	}
	return __real_fclose(stream);
}

extern "C" void* __wrap_realloc(void* p, size_t size)
{
	void* moved = __real_realloc(p, size);
	if (scanGuard.active && p == scanGuard.hunks && moved)
		scanGuard.hunks = moved;
	return moved;
}

void beginScan(void* hunks)
{
	scanGuard.active = true;
	scanGuard.open.clear();
	scanGuard.hunks = hunks;
}

void* endScan()
{
	scanGuard.active = false;
	for (FILE* stream : scanGuard.open)
		__real_fclose(stream);
	scanGuard.open.clear();
	return scanGuard.hunks;
}

void enterScratchDirectory()
{
	static bool entered = false;
	if (entered)
		return;
	const char* tmp = getenv("TMPDIR");
	std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/romtools-fuzz-XXXXXX";
	if (!mkdtemp(&dir[0]) || chdir(dir.c_str()) != 0)
		abort();
	entered = true;
}

void writeScratchFile(const std::string& path, const uint8_t* data, size_t size)
{
	size_t slash = path.rfind('/');
	if (slash != std::string::npos)
		mkdir(path.substr(0, slash).c_str(), 0777);
	FILE* out = __real_fopen(path.c_str(), "wb");
	if (!out || fwrite(data, 1, size, out) != size)
		abort();
	__real_fclose(out);
}

void checkHunks(const Hunk* hunks, uint64_t count)
{
	for (uint64_t i = 0; i < count; i++) {
		if (hunks[i].size < 1 || hunks[i].size > IPS_MAX_RECORD || hunks[i].offset > IPS_MAX_OFFSET ||
		    hunks[i].offset == IPS_EOF_OFFSET)
			abort();
	}
}

static std::map<uint64_t, int64_t> coverage(const Hunk* hunks, uint64_t count)
{
	std::map<uint64_t, int64_t> delta;
	for (uint64_t i = 0; i < count; i++) {
		delta[hunks[i].offset]++;
		delta[hunks[i].offset + hunks[i].size]--;
	}
	for (auto it = delta.begin(); it != delta.end();)
		it = it->second == 0 ? delta.erase(it) : std::next(it);
	return delta;
}

void checkMerge(const Hunk* hunks, uint64_t count)
{
	if (count == 0)
		return;
	std::vector<Hunk> copy(hunks, hunks + count);
	HunkList list{copy.data(), count, count};
	mergeHunks(list);
	if (list.count < 1 || list.count > count || list.capacity != count)
		abort();
	checkHunks(list.hunks, list.count);
	if (coverage(list.hunks, list.count) != coverage(hunks, count))
		abort();
}
