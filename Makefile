# Builds romquarry and romsplice with nothing but a C++17 compiler and GNU
# make, for projects that build their tools with plain make. Development,
# tests and install use CMake (see README.md).
CXX ?= c++
CXXFLAGS ?= -O2
# ROMTOOLS_PORTABLE=ON builds only the POSIX code paths; that is the default
# wherever the system is not Linux.
ROMTOOLS_PORTABLE ?= $(if $(filter Linux,$(shell uname -s)),OFF,ON)
ifeq ($(ROMTOOLS_PORTABLE),ON)
PORTABLE_FLAGS = -DROMTOOLS_PORTABLE
endif

# The folders each program is built from. Each folder's sources.mk names its
# files (SOURCES, and MAIN for a program's main); CMake reads the same
# files, so both builds compile the same sources.
ROMQUARRY_FOLDERS = common romquarry/messages romquarry/scan romquarry/preprocess romquarry/gas romquarry/plain \
	romquarry/output romquarry/report romquarry/cli romquarry
ROMSPLICE_FOLDERS = common romsplice

define read_sources
SOURCES :=
MAIN :=
include $(1)/sources.mk
FILES_$(1) := $$(addprefix $(1)/,$$(SOURCES) $$(MAIN))
endef
$(foreach folder,$(sort $(ROMQUARRY_FOLDERS) $(ROMSPLICE_FOLDERS)),$(eval $(call read_sources,$(folder))))

# Each source is compiled on its own, so make -j compiles them side by side,
# into obj/ beside the folders, with the headers it includes listed in a .d
# file next to its object; obj/ holds a .gitignore of its own, so that a
# project's git status shows none of it wherever the tree is copied.
OBJ = obj
objects = $(patsubst %.cpp,$(OBJ)/%.o,$(foreach folder,$(1),$(FILES_$(folder))))
ROMQUARRY_OBJECTS := $(call objects,$(ROMQUARRY_FOLDERS))
ROMSPLICE_OBJECTS := $(call objects,$(ROMSPLICE_FOLDERS))
# A file dropped from a list relinks the program too.
ROMQUARRY_LISTS = $(addsuffix /sources.mk,$(ROMQUARRY_FOLDERS))
ROMSPLICE_LISTS = $(addsuffix /sources.mk,$(ROMSPLICE_FOLDERS))

all: romquarry/romquarry romsplice/romsplice

romquarry/romquarry: $(ROMQUARRY_OBJECTS) $(ROMQUARRY_LISTS)
	$(CXX) $(CXXFLAGS) -o $@ $(ROMQUARRY_OBJECTS) $(LDFLAGS)

romsplice/romsplice: $(ROMSPLICE_OBJECTS) $(ROMSPLICE_LISTS)
	$(CXX) $(CXXFLAGS) -o $@ $(ROMSPLICE_OBJECTS) $(LDFLAGS)

$(OBJ)/%.o: %.cpp | $(OBJ)/.gitignore
	@mkdir -p $(@D)
	$(CXX) -std=c++17 -I. $(PORTABLE_FLAGS) $(CPPFLAGS) $(CXXFLAGS) -MMD -MP -c -o $@ $<

$(OBJ)/.gitignore:
	@mkdir -p $(@D)
	@echo '*' >$@

-include $(sort $(ROMQUARRY_OBJECTS:.o=.d) $(ROMSPLICE_OBJECTS:.o=.d))

# The objects do not record the flags they were built with: after changing
# CXXFLAGS or ROMTOOLS_PORTABLE, make clean first.
clean:
	rm -rf $(OBJ) romquarry/romquarry romsplice/romsplice

.PHONY: all clean
