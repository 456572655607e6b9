# The files of this layer's library, for the plain Makefile and CMake.
SOURCES = \
	commands.cpp \
	quote.cpp
