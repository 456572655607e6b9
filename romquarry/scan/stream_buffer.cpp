#include "romquarry/scan/stream_buffer.h"

#include "common/platform.h"

// Where the stream's read buffer can be seen, lines are taken from it in one
// copy; elsewhere the line reader goes through getc_unlocked only.
#if ROMTOOLS_GLIBC_STREAM_BUFFER

const char* bufferedCharacters(FILE* stream, size_t& count)
{
	count = stream->_IO_read_ptr < stream->_IO_read_end ? size_t(stream->_IO_read_end - stream->_IO_read_ptr) : 0;
	return stream->_IO_read_ptr;
}

void consumeBuffered(FILE* stream, size_t count)
{
	stream->_IO_read_ptr += count;
}

#else

const char* bufferedCharacters(FILE*, size_t& count)
{
	count = 0;
	return nullptr;
}

void consumeBuffered(FILE*, size_t) {}

#endif
