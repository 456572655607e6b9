# The files of this layer's library, for the plain Makefile and CMake.
SOURCES = \
	linker_script.cpp \
	script_names.cpp \
	source_scan.cpp
