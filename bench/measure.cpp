// Runs a command RUNS times with standard output on /dev/null and prints
// the median wall time in milliseconds and the largest peak resident set
// in KiB: "MEDIAN_MS PEAK_KIB".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
	if (argc < 4) {
		fprintf(stderr, "usage: %s RUNS DIR COMMAND [ARG...]\n", argv[0]);
		return 1;
	}
	int runs = atoi(argv[1]);
	std::vector<double> times;
	long peak = 0;
	for (int i = 0; i < runs; i++) {
		struct timespec start, end;
		clock_gettime(CLOCK_MONOTONIC, &start);
		pid_t pid = fork();
		if (pid == 0) {
			int null = open("/dev/null", O_WRONLY);
			if (null < 0 || chdir(argv[2]) != 0)
				_exit(126);
			dup2(null, 1);
			execvp(argv[3], argv + 3);
			_exit(127);
		}
		int status;
		struct rusage usage;
		wait4(pid, &status, 0, &usage);
		clock_gettime(CLOCK_MONOTONIC, &end);
		if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
			fprintf(stderr, "%s failed\n", argv[3]);
			return 1;
		}
		times.push_back((end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6);
		peak = std::max(peak, usage.ru_maxrss);
	}
	std::sort(times.begin(), times.end());
	printf("%.1f %ld\n", times[times.size() / 2], peak);
	return 0;
}
