// Runs killed at random moments leave the output either as it was or
// complete, never anything in between.
#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support.h"

namespace {

const int KILLS = 100;

// Kills `program` at random moments within the time an uninterrupted run
// takes, and checks `output` after each kill. Stray temporary files must be
// named as the README says: ".NAME.XXXXXX" beside the output.
void killRepeatedly(const std::string& program, const std::vector<std::string>& args, const ScratchDir& dir,
                    const std::string& output, const std::string& before, const std::string& after)
{
	writeFile(dir / output, before);
	auto start = std::chrono::steady_clock::now();
	RunResult whole = run(program, args, dir.path);
	ASSERT_EQ(whole.status, 0) << whole.err;
	auto took = std::chrono::steady_clock::now() - start;
	ASSERT_TRUE(readFile(dir / output) == after);

	std::vector<std::string> files = listDir(dir.path);
	std::mt19937 random(3);
	int sawOld = 0, sawNew = 0;
	writeFile(dir / output, before);
	for (int i = 0; i < KILLS; i++) {
		auto delay = std::chrono::duration_cast<std::chrono::microseconds>(took) * (random() % 1200) / 1000;
		int pid = spawnQuietly(program, args, dir.path);
		std::this_thread::sleep_for(delay);
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
		std::string now = readFile(dir / output);
		ASSERT_TRUE(now == before || now == after) << "kill " << i << " left " << now.size() << " bytes";
		if (now == before) {
			sawOld++;
		} else {
			sawNew++;
			writeFile(dir / output, before);
		}
		for (const std::string& name : listDir(dir.path)) {
			if (std::find(files.begin(), files.end(), name) != files.end())
				continue;
			std::string prefix = "." + output + ".";
			ASSERT_TRUE(name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 6) << name;
			std::remove((dir / name).c_str());
		}
	}
	// Both outcomes happen, or the kills did not land inside the runs.
	EXPECT_GT(sawOld, 0);
	EXPECT_GT(sawNew, 0);
}

TEST(Interrupted, RomspliceLeavesOutOldOrNew)
{
	ScratchDir dir;
	const uint64_t size = 16 << 20;
	std::string rom = romBytes(size);
	std::string patch = "PATCH";
	std::string after = rom;
	for (uint32_t offset = 0; offset < 0xFF0000; offset += 0x10000) {
		std::string data(0x100, char(offset >> 16));
		patch += recordHeader(offset, 0x100) + data;
		after.replace(offset, data.size(), data);
	}
	writeFile(dir / "rom.gba", rom);
	writeFile(dir / "p.ips", patch + "EOF");
	killRepeatedly(ROMSPLICE, {"rom.gba", "p.ips", "out.gba"}, dir, "out.gba", std::string(size, 'o'), after);
}

TEST(Interrupted, RomquarryLeavesBaseromIpsOldOrNew)
{
	ScratchDir dir;
	std::string rom = romBytes(16 << 20);
	writeFile(dir / "baserom.gba", rom);
	std::string script;
	std::vector<Span> records;
	for (int file = 0; file < 40; file++) {
		std::string source;
		for (int k = 0; k < 500; k++) {
			uint32_t offset = uint32_t(file * 500 + k + 1) * 0x300;
			source += "\t.incbin \"baserom.gba\", " + std::to_string(offset) + ", 0x200\n";
			records.push_back({offset, 0x200});
		}
		writeFile(dir / ("data/s" + std::to_string(file) + ".s"), source);
		script += "\tdata/s" + std::to_string(file) + ".o(.rodata);\n";
	}
	writeFile(dir / "ld_script.txt", script);
	killRepeatedly(ROMQUARRY, {}, dir, "baserom.ips", "old patch", makePatch(records, rom));
}

} // namespace
