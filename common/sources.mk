# The library both programs link: its files, for the plain Makefile and CMake.
SOURCES = \
	fail.cpp \
	open_input.cpp \
	output_file.cpp \
	output_name.cpp \
	say.cpp \
	shown_name.cpp \
	signals.cpp \
	temporary_file.cpp
