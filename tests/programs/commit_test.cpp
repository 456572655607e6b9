// A run puts every output in place or none. Here the patch goes to a sticky
// directory (as /tmp is) whose old patch belongs to another user: the rename
// over it cannot succeed, and the reports and the dependency file, which
// would be put in place first, must stay as they were too. The run is made
// as root starting the tool as another user (nobody), which is the only way
// to own a file the tool cannot replace while it may still write it.
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

const uid_t NOBODY = 65534;

// Runs `program` with `args` in `cwd` as NOBODY: status, and standard error
// in `err` (standard output goes nowhere).
RunResult runAsNobody(const std::string& program, const std::vector<std::string>& args, const std::string& cwd)
{
	int errors[2];
	if (pipe(errors) != 0)
		return RunResult{-1, "", "pipe"};
	std::vector<char*> argv = argvOf(program, args);
	pid_t child = fork();
	if (child == 0) {
		close(errors[0]);
		dup2(errors[1], 2);
		int quiet = open("/dev/null", O_RDWR);
		dup2(quiet, 0);
		dup2(quiet, 1);
		if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0 || chdir(cwd.c_str()) != 0)
			_exit(126);
		execv(program.c_str(), argv.data());
		_exit(127);
	}
	close(errors[1]);
	return collectChild(child, errors[0]);
}

TEST(Commit, StickyDirectoryOfAnotherUsersPatchLeavesEveryOutputAsItWas)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "only root can run the tool as another user, whose old file it cannot replace";
	ScratchDir dir;
	// The project belongs to nobody; shared/ is sticky and open to all, as
	// /tmp is, and holds root's old patch, which nobody may write.
	ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
	const std::string project = dir / "project";
	writeFile(project + "/baserom.gba", romBytes(0x1000));
	writeFile(project + "/ld_script.txt", "\tdata/t.o(.rodata);\n");
	writeFile(project + "/data/t.s", ".incbin \"baserom.gba\", 0x10, 4\n");
	writeFile(project + "/deps.d", "old deps");
	writeFile(project + "/report.txt", "old report");
	for (const std::string& path : {project, project + "/data", project + "/baserom.gba", project + "/ld_script.txt",
	                                project + "/data/t.s", project + "/deps.d", project + "/report.txt"})
		ASSERT_EQ(chown(path.c_str(), NOBODY, NOBODY), 0) << path;
	const std::string shared = dir / "shared";
	ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
	ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
	writeFile(shared + "/baserom.ips", "old patch");
	ASSERT_EQ(chmod((shared + "/baserom.ips").c_str(), 0666), 0);

	// The build tree may be closed to other users (a checkout in a private
	// folder): nobody runs a copy of the program that it can reach.
	const std::string program = dir / "romquarry";
	writeFile(program, readFile(ROMQUARRY));
	ASSERT_EQ(chmod(program.c_str(), 0755), 0);

	RunResult r = runAsNobody(program, {"-o", shared + "/baserom.ips", "--MD", "deps.d", "--report", "report.txt"}, project);
	if (r.status == 126)
		GTEST_SKIP() << "the system does not let this process become nobody";
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "write\n  writing " + shared + "/baserom.ips: Operation not permitted\n");
	EXPECT_EQ(readFile(shared + "/baserom.ips"), "old patch");
	EXPECT_EQ(readFile(project + "/deps.d"), "old deps");
	EXPECT_EQ(readFile(project + "/report.txt"), "old report");
	EXPECT_EQ(listDir(shared), std::vector<std::string>{"baserom.ips"});
	EXPECT_EQ(listDir(project), (std::vector<std::string>{"baserom.gba", "data", "deps.d", "ld_script.txt", "report.txt"}));
}

} // namespace
