# The files of this layer's library, for the plain Makefile and CMake.
SOURCES = \
	base_rom.cpp \
	hunks.cpp \
	include_path.cpp \
	line_reader.cpp \
	number.cpp \
	past_end.cpp \
	scan_state.cpp \
	sources.cpp \
	span.cpp \
	stream_buffer.cpp
