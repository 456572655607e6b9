# Builds romquarry and romsplice with nothing but a C++17 compiler, for
# projects that build their tools with plain make. Development, tests and
# install use CMake (see README.md).
CXX ?= c++
CXXFLAGS ?= -O2
# ROMTOOLS_PORTABLE=ON builds only the POSIX code paths; that is the default
# wherever the system is not Linux.
ROMTOOLS_PORTABLE ?= $(if $(filter Linux,$(shell uname -s)),OFF,ON)
ifeq ($(ROMTOOLS_PORTABLE),ON)
PORTABLE_FLAGS = -DROMTOOLS_PORTABLE
endif

# Every source of a folder belongs to its program (see the CMakeLists.txt
# files, which list them).
COMMON = $(wildcard common/*.cpp)
ROMQUARRY = $(wildcard romquarry/*.cpp romquarry/*/*.cpp)
ROMSPLICE = $(wildcard romsplice/*.cpp)
HEADERS = ips/*.h common/*.h romquarry/*/*.h romsplice/*.h

all: romquarry/romquarry romsplice/romsplice

romquarry/romquarry: $(ROMQUARRY) $(COMMON) $(HEADERS)
	$(CXX) -std=c++17 -I. $(PORTABLE_FLAGS) $(CPPFLAGS) $(CXXFLAGS) -o $@ $(ROMQUARRY) $(COMMON) $(LDFLAGS)

romsplice/romsplice: $(ROMSPLICE) $(COMMON) $(HEADERS)
	$(CXX) -std=c++17 -I. $(PORTABLE_FLAGS) $(CPPFLAGS) $(CXXFLAGS) -o $@ $(ROMSPLICE) $(COMMON) $(LDFLAGS)

clean:
	rm -f romquarry/romquarry romsplice/romsplice

.PHONY: all clean
