// A commit whose later rename fails after every check passed puts back the
// outputs already in place: the old file from the link kept to it, or no
// file where there was none. The failure is made by giving the second
// output a name in a directory that does not exist, which no check before
// the renames looks at.
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/output_file.h"
#include "support.h"

namespace {

struct RollbackCase {
	const char* what;
	bool firstHasOld; // the first output replaces a file
};

TEST(CommitRollback, LaterRenameFailingPutsBackWhatWasReplaced)
{
	for (const RollbackCase& c : {RollbackCase{"an old file", true}, RollbackCase{"no file before", false}}) {
		ScratchDir dir;
		if (c.firstHasOld)
			writeFile(dir / "a.txt", "old a");
		writeFile(dir / "b.txt", "old b");
		std::string a = dir / "a.txt", b = dir / "b.txt";
		static OutputFile first, second;
		ASSERT_TRUE(planOutput(first, a.c_str()));
		ASSERT_TRUE(planOutput(second, b.c_str()));
		ASSERT_TRUE(openOutput(first)) << c.what;
		ASSERT_TRUE(openOutput(second)) << c.what;
		fputs("new a", first.stream);
		fputs("new b", second.stream);
		second.name = "missing/b.txt";
		OutputFile* list[] = {&first, &second};
		EXPECT_EQ(commitOutputs(list, 2), 1u) << c.what;
		EXPECT_EQ(errno, ENOENT) << c.what;
		EXPECT_FALSE(first.leftNew) << c.what;
		if (c.firstHasOld)
			EXPECT_EQ(readFile(a), "old a") << c.what;
		else
			EXPECT_FALSE(fileExists(a)) << c.what;
		EXPECT_EQ(readFile(b), "old b") << c.what;
		EXPECT_EQ(listDir(dir.path).size(), c.firstHasOld ? 2u : 1u) << c.what;
		// Every signal is let through again.
		sigset_t now;
		sigprocmask(SIG_BLOCK, nullptr, &now);
		EXPECT_EQ(sigismember(&now, SIGTERM), 0) << c.what;
	}
}

// Each replacement holds the signals back from its opening on; only the
// first saved the caller's mask. Let go in any order, as a list, the outputs
// put back that mask, whichever came first.
TEST(CommitRollback, OutputsLetGoInAnyOrderPutBackTheCallersMask)
{
	for (bool committed : {false, true}) {
		ScratchDir dir;
		std::string a = dir / "a.txt", b = dir / "b.txt";
		static OutputFile first, second;
		ASSERT_TRUE(planOutput(first, a.c_str()));
		ASSERT_TRUE(planOutput(second, b.c_str()));
		ASSERT_TRUE(openOutput(first));
		ASSERT_TRUE(openOutput(second));
		// In the order of opening, where the reverse is the rule.
		OutputFile* list[] = {&first, &second};
		if (committed)
			EXPECT_EQ(commitOutputs(list, 2), 2u);
		else
			abandonEveryOutput(list, 2);
		sigset_t now;
		sigprocmask(SIG_BLOCK, nullptr, &now);
		EXPECT_EQ(sigismember(&now, SIGTERM), 0) << (committed ? "committed" : "abandoned");
		EXPECT_EQ(sigismember(&now, SIGINT), 0) << (committed ? "committed" : "abandoned");
	}
}

} // namespace
