#include "romsplice/apply.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

#if defined(__linux__) && !defined(ROMTOOLS_PORTABLE)
#include <sys/uio.h>
#define ROMSPLICE_GATHERED_WRITES 1
#endif

#include "ips/ips.h"
#include "romsplice/visible.h"

void applyIpsPatch(unsigned char* image, const PatchBuffer& patch)
{
	uint64_t at = IPS_HEADER_SIZE;
	PatchRecord record;
	while (nextPatchRecord(patch, at, record)) {
		if (record.run)
			memset(image + record.offset, record.value, record.length);
		else
			memcpy(image + record.offset, record.data, record.length);
	}
}

static bool writeAt(int fd, const unsigned char* bytes, uint64_t size, uint64_t offset)
{
	while (size > 0) {
		ssize_t n = pwrite(fd, bytes, size_t(size), off_t(offset));
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		bytes += n;
		size -= uint64_t(n);
		offset += uint64_t(n);
	}
	return true;
}

// The bytes of runs come from here: IPS_MAX_RECORD copies of `value`, or of
// nothing yet while `value` is -1.
struct RunBytes {
	unsigned char bytes[IPS_MAX_RECORD];
	int value;
};

static const unsigned char* runOf(RunBytes& run, unsigned char value)
{
	if (run.value != value) {
		memset(run.bytes, value, sizeof run.bytes);
		run.value = value;
	}
	return run.bytes;
}

// Writes `length` copies of `value` at `offset`, a buffer at a time.
static bool writeRun(int fd, RunBytes& run, unsigned char value, uint64_t length, uint64_t offset)
{
	const unsigned char* bytes = runOf(run, value);
	for (uint64_t done = 0; done < length;) {
		uint64_t part = length - done < sizeof run.bytes ? length - done : sizeof run.bytes;
		if (!writeAt(fd, bytes, part, offset + done))
			return false;
		done += part;
	}
	return true;
}

static bool writePiece(int fd, RunBytes& run, const Piece& piece)
{
	if (!piece.data)
		return writeRun(fd, run, piece.value, piece.length, piece.offset);
	return writeAt(fd, piece.data, piece.length, piece.offset);
}

#ifdef ROMSPLICE_GATHERED_WRITES
// Writes pieces that follow each other without a gap, none a run, with as
// few calls as the system allows; what a short write leaves is written
// piece by piece.
static bool writeAdjoining(int fd, RunBytes& run, const Piece* pieces, uint64_t count)
{
	static const uint64_t BATCH = IOV_MAX < 1024 ? IOV_MAX : 1024;
	struct iovec parts[BATCH];
	for (uint64_t first = 0; first < count; first += BATCH) {
		uint64_t n = count - first < BATCH ? count - first : BATCH;
		uint64_t total = 0;
		for (uint64_t i = 0; i < n; i++) {
			parts[i].iov_base = const_cast<unsigned char*>(pieces[first + i].data);
			parts[i].iov_len = pieces[first + i].length;
			total += pieces[first + i].length;
		}
		ssize_t written;
		do
			written = pwritev(fd, parts, int(n), off_t(pieces[first].offset));
		while (written < 0 && errno == EINTR);
		if (written < 0)
			return false;
		for (uint64_t i = 0; uint64_t(written) < total && i < n; i++) {
			const Piece& piece = pieces[first + i];
			uint64_t skip = uint64_t(written) > piece.length ? piece.length : uint64_t(written);
			written -= ssize_t(skip);
			Piece rest{piece.offset + skip, uint32_t(piece.length - skip), piece.data + skip, 0};
			if (rest.length > 0 && !writePiece(fd, run, rest))
				return false;
		}
	}
	return true;
}
#endif

static bool writePieces(int fd, const PieceList& list)
{
	RunBytes run;
	run.value = -1;
	for (uint64_t i = 0; i < list.count;) {
#ifdef ROMSPLICE_GATHERED_WRITES
		uint64_t end = i + 1;
		while (list.pieces[i].data && end < list.count && list.pieces[end].data &&
		       list.pieces[end].offset == list.pieces[end - 1].offset + list.pieces[end - 1].length)
			end++;
		if (end > i + 1) {
			if (!writeAdjoining(fd, run, list.pieces + i, end - i))
				return false;
			i = end;
			continue;
		}
#endif
		if (!writePiece(fd, run, list.pieces[i]))
			return false;
		i++;
	}
	return true;
}

// Each record at its offset, one after another, so that later ones win.
static bool writeRecords(int fd, const PatchBuffer& patch)
{
	RunBytes run;
	run.value = -1;
	uint64_t at = IPS_HEADER_SIZE;
	PatchRecord record;
	while (nextPatchRecord(patch, at, record)) {
		bool ok = record.run ? writeRun(fd, run, record.value, record.length, record.offset)
		                     : writeAt(fd, record.data, record.length, record.offset);
		if (!ok)
			return false;
	}
	return true;
}

bool applyIpsPatchToFile(int fd, const PatchBuffer& patch)
{
	PieceList list;
	if (!findVisiblePieces(patch, list))
		return writeRecords(fd, patch);
	bool ok = writePieces(fd, list);
	releasePieces(list);
	return ok;
}
