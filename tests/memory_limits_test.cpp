// Memory that runs out is a failure like any other: status 1, a message that
// names what could not be held, no temporary file, every output as it was.
// The limits are set with setrlimit in the child; AddressSanitizer reserves
// more address space than they leave, so the tests skip under it.
#include <string>
#include <sys/resource.h>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef UNDER_ADDRESS_SANITIZER
#define UNDER_ADDRESS_SANITIZER 0
#endif

#define SKIP_UNDER_SANITIZERS()                                                                                   \
	if (UNDER_ADDRESS_SANITIZER)                                                                                  \
	GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves"

namespace {

// A million directives: the patch and the dependency file fit 150 MB of
// address space, the report's figures for them do not.
TEST(MemoryLimits, ReportFiguresBeyondMemoryLeaveEveryOutputAsItWas)
{
	SKIP_UNDER_SANITIZERS();
	ScratchDir dir;
	writeFile(dir / "baserom.gba", std::string(16 << 20, '\x5a'));
	writeFile(dir / "ld_script.txt", "\tdata/t.o(.rodata);\n");
	std::string source;
	char line[64];
	for (unsigned i = 0; i < 1000000; i++) {
		snprintf(line, sizeof line, ".incbin \"baserom.gba\", 0x%x, 4\n", i * 16 + 16);
		source += line;
	}
	writeFile(dir / "data/t.s", source);
	source.clear();
	writeFile(dir / "baserom.ips", "old patch");
	writeFile(dir / "deps.d", "old deps");
	const long limit = 150000L << 10;
	RunResult r = runWithLimit(ROMQUARRY, {"--MD", "deps.d"}, dir.path, RLIMIT_AS, limit);
	ASSERT_EQ(r.status, 0) << "the run without a report must fit the limit: " << r.err;
	writeFile(dir / "baserom.ips", "old patch");
	writeFile(dir / "deps.d", "old deps");
	r = runWithLimit(ROMQUARRY, {"--MD", "deps.d", "--report", "report.txt"}, dir.path, RLIMIT_AS, limit);
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "not enough memory to hold the report's figures\n"
	                 "  out of memory: free some, or raise this process's limit (ulimit -v)\n");
	EXPECT_EQ(readFile(dir / "baserom.ips"), "old patch");
	EXPECT_EQ(readFile(dir / "deps.d"), "old deps");
	EXPECT_EQ(listDir(dir.path), (std::vector<std::string>{"baserom.gba", "baserom.ips", "data", "deps.d", "ld_script.txt"}));
}

} // namespace
