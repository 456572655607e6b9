# Builds romquarry and romsplice with nothing but a C++17 compiler, for
# projects that build their tools with plain make. Development, tests and
# install use CMake (see README.md).
CXX ?= c++
CXXFLAGS ?= -O2

COMMON = common/fail.cpp common/open_input.cpp common/replace_file.cpp
ROMQUARRY = romquarry/romquarry.cpp romquarry/line_reader.cpp romquarry/linker_script.cpp \
	romquarry/source_scan.cpp romquarry/merge.cpp romquarry/patch_writer.cpp
ROMSPLICE = romsplice/romsplice.cpp romsplice/apply.cpp romsplice/rom_image.cpp
HEADERS = ips/*.h common/*.h romquarry/*.h romsplice/*.h

all: romquarry/romquarry romsplice/romsplice

romquarry/romquarry: $(ROMQUARRY) $(COMMON) $(HEADERS)
	$(CXX) -std=c++17 -I. $(CPPFLAGS) $(CXXFLAGS) -o $@ $(ROMQUARRY) $(COMMON) $(LDFLAGS)

romsplice/romsplice: $(ROMSPLICE) $(COMMON) $(HEADERS)
	$(CXX) -std=c++17 -I. $(CPPFLAGS) $(CXXFLAGS) -o $@ $(ROMSPLICE) $(COMMON) $(LDFLAGS)

clean:
	rm -f romquarry/romquarry romsplice/romsplice

.PHONY: all clean
