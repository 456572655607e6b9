# The files of this layer's library, for the plain Makefile and CMake.
SOURCES = \
	escape.cpp \
	figures.cpp \
	json.cpp \
	map.cpp \
	map_cells.cpp \
	text.cpp \
	write_reports.cpp
