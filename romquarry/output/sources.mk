# The files of this layer's library, for the plain Makefile and CMake.
SOURCES = \
	dependencies.cpp \
	merge.cpp \
	outputs.cpp \
	patch_writer.cpp \
	run_files.cpp
