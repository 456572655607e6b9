# The files of this layer's library, for the plain Makefile and CMake.
SOURCES = \
	formatted.cpp \
	include_context.cpp \
	messages.cpp
