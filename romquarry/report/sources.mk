# The files of this layer's library, for the plain Makefile and CMake.
SOURCES = \
	badge.cpp \
	escape.cpp \
	figures.cpp \
	json.cpp \
	map.cpp \
	map_cells.cpp \
	map_key.cpp \
	text.cpp \
	write_reports.cpp
