// Runs two commands side by side in DIR, alternating, RUNS times each after
// one warm-up run of each (which also leaves their outputs in place, so the
// measured runs write over existing files), with standard output on
// /dev/null. Prints the median wall time in milliseconds and the largest
// peak resident set in KiB of each: "MS1 KIB1 MS2 KIB2".
// Usage: bench_measure RUNS DIR COMMAND1 [ARG...] -- COMMAND2 [ARG...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

struct Timing {
	std::vector<double> times;
	long peakKiB = 0;
};

// One run of `argv`; false when it fails to run or exits non-zero.
static bool runOnce(const char* dir, char** argv, Timing& timing)
{
	// Each run starts with nothing left to write back from the last one,
	// which would otherwise slow whichever command comes next.
	sync();
	struct timespec start, end;
	clock_gettime(CLOCK_MONOTONIC, &start);
	pid_t pid = fork();
	if (pid < 0)
		return false;
	if (pid == 0) {
		int null = open("/dev/null", O_WRONLY);
		if (null < 0 || chdir(dir) != 0)
			_exit(126);
		dup2(null, 1);
		execvp(argv[0], argv);
		_exit(127);
	}
	int status;
	struct rusage usage;
	if (wait4(pid, &status, 0, &usage) != pid)
		return false;
	clock_gettime(CLOCK_MONOTONIC, &end);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
		fprintf(stderr, "%s failed\n", argv[0]);
		return false;
	}
	timing.times.push_back(double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6);
	timing.peakKiB = std::max(timing.peakKiB, usage.ru_maxrss);
	return true;
}

static double median(std::vector<double> times)
{
	std::sort(times.begin(), times.end());
	return times[times.size() / 2];
}

int main(int argc, char** argv)
{
	int split = 3;
	while (split < argc && strcmp(argv[split], "--") != 0)
		split++;
	int runs = argc > 1 ? atoi(argv[1]) : 0;
	if (argc < 4 || runs < 1 || split == 3 || split + 1 >= argc) {
		fprintf(stderr, "usage: %s RUNS DIR COMMAND1 [ARG...] -- COMMAND2 [ARG...]\n", argv[0]);
		return 1;
	}
	argv[split] = nullptr;
	char** first = argv + 3;
	char** second = argv + split + 1;
	Timing warmUp, one, two;
	if (!runOnce(argv[2], first, warmUp) || !runOnce(argv[2], second, warmUp))
		return 1;
	for (int i = 0; i < runs; i++) {
		if (!runOnce(argv[2], first, one) || !runOnce(argv[2], second, two))
			return 1;
	}
	printf("%.1f %ld %.1f %ld\n", median(one.times), one.peakKiB, median(two.times), two.peakKiB);
	return 0;
}
