#include "romquarry/stream_buffer.h"

// The GNU C library's streams keep their read buffer in public fields; other
// libraries, and the portable build, go through getc_unlocked only.
#if defined(__GLIBC__) && !defined(ROMTOOLS_PORTABLE)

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
