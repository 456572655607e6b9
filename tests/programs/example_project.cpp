/*
 * Copies the bundled project into a scratch directory, adds a 16 MiB ROM, and spells out the patch
 * and dependency text expected of it, which must follow the example's directives and includes.
 */
#include "example_project.h"

#include <filesystem>
#include <vector>

// What every file of the example that the patch depends on is called, in
// the order romquarry first opens it.
static const std::vector<std::string> EXAMPLE_SOURCES = {
	"data/event_scripts.s", "data/maps.s", "data/maps/headers.inc", "data/text.s",
	"sound/songs/mus_title.s", "sound/MPlayDef.s", "sound/songs/se_select.s", "graphics/title_screen.s"};

Example::Example() : rom(romBytes(16 << 20))
{
	std::filesystem::copy(EXAMPLE_PROJECT, dir.path, std::filesystem::copy_options::recursive);
	writeFile(dir / "baserom.gba", rom);
}

std::string Example::patch() const
{
	// An IPS record holds at most 0xFFFF bytes, so the 0x24200 bytes from 0x600000 take three:
	// 0xFFFF + 0xFFFF + 0x4202.
	return makePatch({{0x2C0000, 0x5F00},
	                  {0x2C6000, 0x200},
	                  {0x3A0000, 0x2000},
	                  {0x500000, 0x1234},
	                  {0x600000, 0xFFFF},
	                  {0x60FFFF, 0xFFFF},
	                  {0x61FFFE, 0x4202},
	                  {0x700000, 0x400}},
	                 rom);
}

std::string exampleDependencies()
{
	std::string text = "baserom.ips: ld_script.txt baserom.gba";
	for (const std::string& source : EXAMPLE_SOURCES)
		text += " \\\n " + source;
	text += "\n";
	// Empty rules keep make going after a listed source is deleted.
	for (const std::string& source : EXAMPLE_SOURCES)
		text += "\n" + source + ":\n";
	return text;
}
