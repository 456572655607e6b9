# Builds romquarry and romsplice with nothing but a C++17 compiler, for
# projects that build their tools with plain make. Development, tests and
# install use CMake (see README.md).
CXX ?= c++
CXXFLAGS ?= -O2

# Every source of a folder belongs to its program (see the CMakeLists.txt
# files, which list them).
COMMON = $(wildcard common/*.cpp)
ROMQUARRY = $(wildcard romquarry/*.cpp)
ROMSPLICE = $(wildcard romsplice/*.cpp)
HEADERS = ips/*.h common/*.h romquarry/*.h romsplice/*.h

all: romquarry/romquarry romsplice/romsplice

romquarry/romquarry: $(ROMQUARRY) $(COMMON) $(HEADERS)
	$(CXX) -std=c++17 -I. $(CPPFLAGS) $(CXXFLAGS) -o $@ $(ROMQUARRY) $(COMMON) $(LDFLAGS)

romsplice/romsplice: $(ROMSPLICE) $(COMMON) $(HEADERS)
	$(CXX) -std=c++17 -I. $(CPPFLAGS) $(CXXFLAGS) -o $@ $(ROMSPLICE) $(COMMON) $(LDFLAGS)

clean:
	rm -f romquarry/romquarry romsplice/romsplice

.PHONY: all clean
