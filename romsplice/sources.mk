# romsplice's files, for the plain Makefile and CMake: its library (everything
# but main, which the tests and fuzz targets link) and its main.
SOURCES = \
	apply.cpp \
	kernel_copy.cpp \
	large_memory.cpp \
	messages.cpp \
	paint.cpp \
	patch.cpp \
	read_block.cpp \
	rom_image.cpp \
	window_index.cpp
MAIN = romsplice.cpp
