# The files of this layer's library, for the plain Makefile and CMake.
SOURCES = \
	arguments.cpp \
	body.cpp \
	conditions.cpp \
	directives.cpp \
	expression.cpp \
	files.cpp \
	gas.cpp \
	input.cpp \
	lines.cpp \
	macros.cpp \
	messages.cpp \
	numbers.cpp \
	read_source.cpp \
	recut.cpp \
	repeats.cpp \
	statement.cpp \
	symbol_values.cpp \
	symbols.cpp
