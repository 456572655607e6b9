# romquarry's main, for the plain Makefile and CMake; the layers below it list
# their own files.
MAIN = romquarry.cpp
