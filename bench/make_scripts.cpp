// Writes a macro-heavy project into DIR, as a decompilation's event scripts
// are written: data/event_scripts.s (the one source ld_script.txt places)
// includes the macros that emit script commands (.byte, .2byte, .4byte;
// :req parameters, defaults, :vararg, macros that call macros, .if and
// .ifb in them, .irp, a macro that defines macros), the constants they are
// called with, and MAPS maps' scripts.inc and events.inc, which are almost
// all macro calls. Every fiftieth map's scripts take some base-ROM bytes, by
// an .incbin or by a macro that holds one. The base ROM is 1 MiB. The same
// arguments give the same project.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

// Size of the base ROM in bytes, and the limit that scriptsFile keeps its spans within.
static const uint32_t ROM_SIZE = 1 << 20;

// Advances the generator by three xor-shifts and returns the new state. A zero state would stay
// zero forever, so the seed must not be zero. One state runs through the whole program, so adding,
// removing or moving a draw changes what is generated after it.
static uint64_t next(uint64_t& state)
{
	state ^= state << 13;
	state ^= state >> 7;
	state ^= state << 17;
	return state;
}

// Exits when the file can't be created, so callers use the result unchecked. They close it
// themselves.
static FILE* create(const std::string& path)
{
	FILE* f = fopen(path.c_str(), "w");
	if (!f) {
		fprintf(stderr, "cannot create %s\n", path.c_str());
		exit(1);
	}
	return f;
}

// The script commands: each emits its opcode and operands, some through
// other commands.
static const char EVENT_MACROS[] = R"(	.macro end
	.byte 0x02
	.endm
	.macro return
	.byte 0x03
	.endm
	.macro call destination:req
	.byte 0x04
	.4byte \destination
	.endm
	.macro goto destination:req
	.byte 0x05
	.4byte \destination
	.endm
	.macro goto_if condition:req, destination:req
	.byte 0x06
	.byte \condition
	.4byte \destination
	.endm
	.macro call_if condition:req, destination:req
	.byte 0x07
	.byte \condition
	.4byte \destination
	.endm
	.macro callstd function:req
	.byte 0x09
	.byte \function
	.endm
	.macro loadword destination:req, value:req
	.byte 0x0f
	.byte \destination
	.4byte \value
	.endm
	.macro setvar destination:req, value:req
	.byte 0x16
	.2byte \destination
	.2byte \value
	.endm
	.macro addvar destination:req, value:req
	.byte 0x17
	.2byte \destination
	.2byte \value
	.endm
	.macro setorcopyvar destination:req, source:req
	.byte 0x1a
	.2byte \destination
	.2byte \source
	.endm
	.macro compare_var_to_value var:req, value:req
	.byte 0x21
	.2byte \var
	.2byte \value
	.endm
	.macro compare_var_to_var var1:req, var2:req
	.byte 0x22
	.2byte \var1
	.2byte \var2
	.endm
	.macro compare var:req, arg:req
	.if ((\arg >= VARS_START && \arg <= VARS_END) || (\arg >= SPECIAL_VARS_START && \arg <= SPECIAL_VARS_END))
	compare_var_to_var \var, \arg
	.else
	compare_var_to_value \var, \arg
	.endif
	.endm
	.macro special function:req
	.byte 0x25
	.2byte SPECIAL_\function
	.endm
	.macro delay frames:req
	.byte 0x28
	.2byte \frames
	.endm
	.macro setflag flag:req
	.byte 0x29
	.2byte \flag
	.endm
	.macro clearflag flag:req
	.byte 0x2a
	.2byte \flag
	.endm
	.macro checkflag flag:req
	.byte 0x2b
	.2byte \flag
	.endm
	.macro playse song:req
	.byte 0x2f
	.2byte \song
	.endm
	.macro waitse
	.byte 0x30
	.endm
	.macro playbgm song:req, save_song:req
	.byte 0x33
	.2byte \song
	.byte \save_song
	.endm
	.macro map map:req
	.byte \map >> 8
	.byte \map & 0xFF
	.endm
	.macro applymovement local_id:req, movements:req, map
	.ifb \map
	.byte 0x4f
	.2byte \local_id
	.4byte \movements
	.else
	.byte 0x50
	.2byte \local_id
	.4byte \movements
	map \map
	.endif
	.endm
	.macro waitmovement local_id:req, map
	.ifb \map
	.byte 0x51
	.2byte \local_id
	.else
	.byte 0x52
	.2byte \local_id
	map \map
	.endif
	.endm
	.macro faceplayer
	.byte 0x5a
	.endm
	.macro trainerbattle type:req, trainer:req, local_id:req, pointer1:req, pointer2, pointer3, pointer4
	.byte 0x5c
	.byte \type
	.2byte \trainer
	.2byte \local_id
	.if \type == TRAINER_BATTLE_CONTINUE_SCRIPT_NO_MUSIC
	.4byte \pointer1
	.4byte \pointer2
	.4byte \pointer3
	.elseif \type == TRAINER_BATTLE_DOUBLE
	.4byte \pointer1
	.4byte \pointer2
	.4byte \pointer3
	.4byte \pointer4
	.else
	.4byte \pointer1
	.4byte \pointer2
	.endif
	.endm
	.macro trainerbattle_single trainer:req, intro_text:req, lose_text:req, event_script=FALSE, music=TRUE
	.if \event_script == FALSE
	trainerbattle TRAINER_BATTLE_SINGLE, \trainer, 0, \intro_text, \lose_text
	.else
	trainerbattle TRAINER_BATTLE_CONTINUE_SCRIPT_NO_MUSIC, \trainer, 0, \intro_text, \lose_text, \event_script
	.endif
	.endm
	.macro lock
	.byte 0x6a
	.endm
	.macro lockall
	.byte 0x69
	.endm
	.macro release
	.byte 0x6c
	.endm
	.macro releaseall
	.byte 0x6b
	.endm
	.macro waitmessage
	.byte 0x66
	.endm
	.macro closemessage
	.byte 0x68
	.endm
	.macro setmetatile x:req, y:req, metatile_id:req, impassable:req
	.byte 0x8f
	.2byte \x
	.2byte \y
	.2byte \metatile_id
	.2byte \impassable
	.endm
	.macro msgbox text:req, type=MSGBOX_DEFAULT
	loadword 0, \text
	callstd \type
	.endm
	.macro giveitem item:req, amount=1
	setorcopyvar VAR_0x8000, \item
	setorcopyvar VAR_0x8001, \amount
	callstd STD_OBTAIN_ITEM
	.endm
	.macro goto_if_set flag:req, dest:req
	checkflag \flag
	goto_if TRUE, \dest
	.endm
	.macro goto_if_unset flag:req, dest:req
	checkflag \flag
	goto_if FALSE, \dest
	.endm
	.macro goto_if_eq var:req, value:req, dest:req
	compare \var, \value
	goto_if 1, \dest
	.endm
	.macro call_if_lt var:req, value:req, dest:req
	compare \var, \value
	call_if 0, \dest
	.endm
	.macro setvars var:req, values:vararg
	.irp value, \values
	setvar \var, \value
	.endr
	.endm
	.macro rom_blob offset:req, size:req
	.incbin "baserom.gba", \offset, \size
	.endm
)";

// Map events: objects, warps and triggers, one macro call each.
static const char MAP_MACROS[] = R"(	.macro object_event index:req, gfx:req, x:req, y:req, elevation:req, movement_type:req, x_radius:req, y_radius:req, trainer_type:req, sight_radius:req, script:req, event_flag:req
	.byte \index
	.byte 0
	.2byte \gfx
	.2byte \x, \y
	.byte \elevation, \movement_type, ((\y_radius << 4) | \x_radius), 0
	.2byte \trainer_type, \sight_radius
	.4byte \script
	.2byte \event_flag, 0
	.endm
	.macro warp_def x:req, y:req, elevation:req, warp_id:req, map_dest:req
	.2byte \x, \y
	.byte \elevation, \warp_id
	.byte \map_dest & 0xFF
	.byte \map_dest >> 8
	.endm
	.macro coord_event x:req, y:req, elevation:req, var:req, var_value:req, script:req
	.2byte \x, \y
	.byte \elevation, 0
	.2byte \var, \var_value, 0
	.4byte \script
	.endm
	.macro bg_sign_event x:req, y:req, elevation:req, kind:req, script:req
	.2byte \x, \y
	.byte \elevation, \kind
	.2byte 0
	.4byte \script
	.endm
	.macro map_events npcs:req, warps:req, coords:req, bgs:req
	.byte (\npcs\()_End - \npcs) / 24
	.4byte \npcs, \warps, \coords, \bgs
	.endm
)";

// A name's position is the byte its macro emits: main defines face_down as 0x0, walk_down as 0x8
// and walk_in_place_right as 0x1E. Reordering the list changes those bytes. The terminator
// step_end is left out so that it can't be drawn in the middle of a movement.
static const char* const MOVEMENTS[] = {
	"face_down", "face_up", "face_left", "face_right", "walk_slow_down", "walk_slow_up", "walk_slow_left",
	"walk_slow_right", "walk_down", "walk_up", "walk_left", "walk_right", "jump_2_down", "jump_2_up",
	"delay_1", "delay_2", "delay_4", "delay_8", "delay_16", "walk_fast_down", "walk_fast_up", "walk_fast_left",
	"walk_fast_right", "emote_exclamation_mark", "emote_question_mark", "set_invisible", "set_visible",
	"walk_in_place_down", "walk_in_place_up", "walk_in_place_left", "walk_in_place_right",
};

// These go between the quotes of a .string unescaped, so a word must hold no quote or backslash.
static const char* const WORDS[] = {"the", "Pokemon", "you", "trainer", "want", "battle", "to", "is", "my",
                                    "here", "this", "route", "town", "are", "go", "be", "strong", "again"};

// SCRIPTS is the least number of scripts in a map, to which scriptsFile adds up to 5; TEXTS is the
// exact number of texts.
static const int SCRIPTS = 5, TEXTS = 44;
// Each is both the number of constants main defines and the modulus of the draws that name them,
// so FLAG_0 to FLAG_2399 are defined and no higher flag is drawn. SONGS serves the SE_ and the
// MUS_ names alike.
static const int FLAGS = 2400, TRAINERS = 850, ITEMS = 370, SPECIALS = 500, SONGS = 400, GFX = 240;

// Defines prefix0, prefix1 and so on with consecutive values from `first`: "FLAG_" from 0x20 gives
// FLAG_10 the value 0x2A. `equ` picks between two directives that mean the same to the assembler,
// so that both spellings occur in the project.
static void constants(const std::string& path, const char* prefix, int count, uint32_t first, bool equ)
{
	FILE* f = create(path);
	for (int i = 0; i < count; i++)
		fprintf(f, equ ? "\t.equ %s%d, 0x%X\n" : "\t.set %s%d, 0x%X\n", prefix, i, first + uint32_t(i));
	fclose(f);
}

// One command of a script in map `m`, which has `scripts` scripts, `texts`
// texts and `movements` movements.
static void command(FILE* f, uint64_t& state, int m, int scripts, int texts, int movements, int maps)
{
	// Drawn for every command, even one that uses neither. The moduli are the counts scriptsFile
	// writes labels for, so the names printed below exist in this map's file.
	unsigned s = unsigned(next(state) % unsigned(scripts)), t = unsigned(next(state) % unsigned(texts));
	unsigned mv = unsigned(next(state) % unsigned(movements));
	// Case labels set the weights: a msgbox has five of the 24 values, most commands one or two.
	// The default takes just the value 23.
	switch (next(state) % 24) {
	case 0: case 1: case 2: case 3:
		// Both names are defined in constants/global.inc. The macro expands through loadword (6
		// bytes) and callstd (2 bytes), so one line becomes 8 bytes.
		fprintf(f, "\tmsgbox Map%d_Text_%u, MSGBOX_%s\n", m, t, next(state) % 2 ? "NPC" : "DEFAULT");
		break;
	case 4:
		// Without a type the macro's default applies, which gives the same bytes as MSGBOX_DEFAULT
		// written out.
		fprintf(f, "\tmsgbox Map%d_Text_%u\n", m, t);
		break;
	case 5: case 6:
		// Expands to a checkflag of 3 bytes and a goto_if of 6.
		fprintf(f, "\tgoto_if_set FLAG_%u, Map%d_EventScript_%u\n", unsigned(next(state) % FLAGS), m, s);
		break;
	case 7:
		fprintf(f, "\tgoto_if_unset FLAG_%u, Map%d_EventScript_%u\n", unsigned(next(state) % FLAGS), m, s);
		break;
	case 8: case 9:
		fprintf(f, "\tsetflag FLAG_%u\n", unsigned(next(state) % FLAGS));
		break;
	case 10:
		fprintf(f, "\tclearflag FLAG_%u\n", unsigned(next(state) % FLAGS));
		break;
	case 11:
		fprintf(f, "\tsetvar VAR_%u, %u\n", unsigned(next(state) % 256), unsigned(next(state) % 16));
		break;
	case 12:
		// The two forms take different branches of the compare macro. A value from 0 to 7 lies
		// outside both variable ranges and is compared as a number; VAR_0x8004 is 0x8004, within
		// SPECIAL_VARS_START and SPECIAL_VARS_END, and is compared as a variable.
		if (next(state) % 2)
			fprintf(f, "\tgoto_if_eq VAR_%u, %u, Map%d_EventScript_%u\n", unsigned(next(state) % 256),
			        unsigned(next(state) % 8), m, s);
		else
			fprintf(f, "\tcall_if_lt VAR_%u, VAR_0x8004, Map%d_EventScript_%u\n", unsigned(next(state) % 256), m, s);
		break;
	case 13: case 14:
		// With no map argument, .ifb is true in both macros and the short forms 0x4f and 0x51 are
		// emitted.
		fprintf(f, "\tapplymovement LOCALID_%u, Map%d_Movement_%u\n", unsigned(next(state) % 12), m, mv);
		fprintf(f, "\twaitmovement 0\n");
		break;
	case 15:
		// A map argument selects the long forms 0x50 and 0x52, which call the map macro for the
		// last two bytes, high byte first: MAP_300 is 0x12C and gives 0x01, 0x2C.
		fprintf(f, "\tapplymovement LOCALID_%u, Map%d_Movement_%u, MAP_%u\n", unsigned(next(state) % 12), m, mv,
		        unsigned(next(state) % unsigned(maps)));
		fprintf(f, "\twaitmovement LOCALID_%u, MAP_%u\n", unsigned(next(state) % 12), unsigned(next(state) % unsigned(maps)));
		break;
	case 16:
		// Two times in three the amount is left to the macro's default of 1.
		fprintf(f, "\tgiveitem ITEM_%u%s\n", unsigned(next(state) % ITEMS), next(state) % 3 ? "" : ", 2");
		break;
	case 17:
		// The macro pastes SPECIAL_ before its argument, so Special12 refers to SPECIAL_Special12,
		// which is why main defines these constants with the prefix "SPECIAL_Special".
		fprintf(f, "\tspecial Special%u\n", unsigned(next(state) % SPECIALS));
		break;
	case 18:
		fprintf(f, "\tplayse SE_%u\n\twaitse\n", unsigned(next(state) % SONGS));
		break;
	case 19:
		fprintf(f, "\tdelay %u\n", unsigned(next(state) % 60));
		break;
	case 20:
		// The three numbers all go into the macro's vararg parameter, and its .irp turns them into
		// three setvar commands on the same variable, 15 bytes in all.
		fprintf(f, "\tsetvars VAR_0x%X, %u, %u, %u\n", 0x8000 + unsigned(next(state) % 8), unsigned(next(state) % 9),
		        unsigned(next(state) % 9), unsigned(next(state) % 9));
		break;
	case 21:
		// The modulus 500 must not exceed the number of METATILE_ constants main defines.
		fprintf(f, "\tsetmetatile %u, %u, METATILE_%u, TRUE\n", unsigned(next(state) % 40), unsigned(next(state) % 40),
		        unsigned(next(state) % 500));
		break;
	case 22:
		// The target may be the script being written, as its label exists either way.
		fprintf(f, "\tcall Map%d_EventScript_%u\n", m, s);
		break;
	default:
		fprintf(f, "\tplaybgm MUS_%u, FALSE\n", unsigned(next(state) % SONGS));
	}
}

// Writes one map's scripts, then any base-ROM data, movements and texts. Scripts name labels that
// come later in the file, so the counts are settled before the first line is written. `romCursor`
// belongs to the caller and carries on from map to map.
static void scriptsFile(const std::string& path, uint64_t& state, int m, int maps, uint32_t& romCursor)
{
	FILE* f = create(path);
	// Gives 5 to 10 scripts.
	int scripts = SCRIPTS + int(next(state) % 6), texts = TEXTS, movements = 8;
	for (int s = 0; s < scripts; s++) {
		fprintf(f, "Map%d_EventScript_%d:\n", m, s);
		if (next(state) % 3 == 0)
			fprintf(f, "\tlock\n\tfaceplayer\n");
		// The line is left open after the two texts so that an event script can follow as an
		// optional argument. Without one, event_script is FALSE and the macro emits a 14-byte
		// battle with two pointers; with one, it takes the other branch and emits 18 bytes with
		// three.
		if (next(state) % 5 == 0) {
			fprintf(f, "\ttrainerbattle_single TRAINER_%u, Map%d_Text_%u, Map%d_Text_%u", unsigned(next(state) % TRAINERS),
			        m, unsigned(next(state) % texts), m, unsigned(next(state) % texts));
			if (next(state) % 2)
				fprintf(f, ", Map%d_EventScript_%u", m, unsigned(next(state) % unsigned(scripts)));
			fprintf(f, "\n");
		}
		int commands = 4 + int(next(state) % 12);
		for (int c = 0; c < commands; c++)
			command(f, state, m, scripts, texts, movements, maps);
		// An .irp outside any macro. The doubled backslash writes \flag, which the assembler
		// replaces with each of the three flags in turn.
		if (next(state) % 7 == 0) {
			fprintf(f, "\t.irp flag, FLAG_%u, FLAG_%u, FLAG_%u\n\tsetflag \\flag\n\t.endr\n", unsigned(next(state) % FLAGS),
			        unsigned(next(state) % FLAGS), unsigned(next(state) % FLAGS));
		}
		// Each ending finishes with end or return, so a script doesn't run on into the bytes of
		// the next label.
		static const char* const endings[] = {"\trelease\n\tend\n", "\treturn\n", "\tend\n", "\treleaseall\n\tend\n"};
		fputs(endings[next(state) % 4], f);
		fprintf(f, "\n");
	}
	// Map 0 qualifies, so even a project of one map takes bytes from the base ROM.
	if (m % 50 == 0) {
		// Data the scripts point at that is still taken from the base ROM.
		for (int k = 0; k < 3; k++) {
			uint32_t size = 16 + uint32_t(next(state) % 240);
			// A span may end exactly at ROM_SIZE but not beyond it. With the cursor at 0xFFF80 and
			// a size of 0xF0 the end would be 0x100070, so the cursor restarts at 0x100, where the
			// largest size, 255, fits.
			if (romCursor + size > ROM_SIZE)
				romCursor = 0x100;
			fprintf(f, "Map%d_Data_%d:\n", m, k);
			// The middle span goes through the macro and the other two are written directly, so
			// both ways occur in each such map.
			if (k == 1)
				fprintf(f, "\trom_blob 0x%X, 0x%X\n\n", romCursor, size);
			else
				fprintf(f, "\t.incbin \"baserom.gba\", 0x%X, 0x%X\n\n", romCursor, size);
			// Leaves a gap of 0 to 63 bytes. Until the cursor restarts, spans therefore ascend and
			// don't overlap.
			romCursor += size + uint32_t(next(state) % 64);
		}
	}
	for (int mv = 0; mv < movements; mv++) {
		fprintf(f, "Map%d_Movement_%d:\n", m, mv);
		// From 2 to 9 steps, each a call of a macro without arguments that emits one byte.
		int steps = 2 + int(next(state) % 8);
		for (int k = 0; k < steps; k++)
			fprintf(f, "\t%s\n", MOVEMENTS[next(state) % (sizeof MOVEMENTS / sizeof *MOVEMENTS)]);
		// Ends the list with the byte 0xFE, which no entry of MOVEMENTS has.
		fprintf(f, "\tstep_end\n\n");
	}
	for (int t = 0; t < texts; t++) {
		fprintf(f, "Map%d_Text_%d:\n", m, t);
		// From 2 to 6 lines of 4 to 8 words each.
		int lines = 2 + int(next(state) % 5);
		for (int l = 0; l < lines; l++) {
			fprintf(f, "\t.string \"");
			int words = 4 + int(next(state) % 5);
			for (int w = 0; w < words; w++)
				fprintf(f, "%s%s", w ? " " : "", WORDS[next(state) % (sizeof WORDS / sizeof *WORDS)]);
			// Each line but the last ends in an escaped newline inside the string; the last ends
			// in "$", which closes the text, and a blank line.
			fprintf(f, l + 1 < lines ? "\\n\"\n" : "$\"\n\n");
		}
	}
	fclose(f);
}

// Writes one map's four event lists and then the header that points to them. The lists' labels
// must keep the names the header passes to map_events.
static void eventsFile(const std::string& path, uint64_t& state, int m, int maps)
{
	FILE* f = create(path);
	// Only the trigger list can be empty; its label is still written, so the header's pointer to
	// it resolves.
	int objects = 4 + int(next(state) % 12), warps = 1 + int(next(state) % 5), coords = int(next(state) % 4),
	    bgs = 1 + int(next(state) % 4);
	fprintf(f, "Map%d_ObjectEvents:\n", m);
	// Indices start at 1, as the LOCALID_ constants do. The two radii share one byte in the macro:
	// x 1 and y 2 give 0x21.
	for (int i = 0; i < objects; i++)
		fprintf(f, "\tobject_event %d, OBJ_EVENT_GFX_%u, %u, %u, 3, MOVEMENT_TYPE_%u, %u, %u, TRAINER_TYPE_NONE, 0, "
		           "Map%d_EventScript_%u, FLAG_%u\n",
		        i + 1, unsigned(next(state) % GFX), unsigned(next(state) % 40), unsigned(next(state) % 40),
		        unsigned(next(state) % 80), unsigned(next(state) % 3), unsigned(next(state) % 3), m,
		        unsigned(next(state) % 14), unsigned(next(state) % FLAGS));
	// map_events adds _End to the name of the object list and divides the distance between the
	// labels by 24, the size of one object_event. Four objects give 96 / 24 = 4. This label must
	// therefore follow the last object directly.
	fprintf(f, "Map%d_ObjectEvents_End:\n\nMap%d_MapWarps:\n", m, m);
	for (int i = 0; i < warps; i++)
		fprintf(f, "\twarp_def %u, %u, 0, %u, MAP_%u\n", unsigned(next(state) % 40), unsigned(next(state) % 40),
		        unsigned(next(state) % 4), unsigned(next(state) % unsigned(maps)));
	fprintf(f, "\nMap%d_MapCoordEvents:\n", m);
	for (int i = 0; i < coords; i++)
		fprintf(f, "\tcoord_event %u, %u, 3, VAR_%u, %u, Map%d_EventScript_%u\n", unsigned(next(state) % 40),
		        unsigned(next(state) % 40), unsigned(next(state) % 256), unsigned(next(state) % 4), m,
		        unsigned(next(state) % 14));
	fprintf(f, "\nMap%d_MapBGEvents:\n", m);
	for (int i = 0; i < bgs; i++)
		fprintf(f, "\tbg_sign_event %u, %u, 0, BG_EVENT_PLAYER_FACING_ANY, Map%d_EventScript_%u\n",
		        unsigned(next(state) % 40), unsigned(next(state) % 40), m, unsigned(next(state) % 14));
	// The arguments go in the macro's order: objects, warps, triggers, signs. It emits a count for
	// the objects alone, then four pointers.
	fprintf(f, "\nMap%d_MapEvents:\n\tmap_events Map%d_ObjectEvents, Map%d_MapWarps, Map%d_MapCoordEvents, "
	           "Map%d_MapBGEvents\n",
	        m, m, m, m, m);
	fclose(f);
}

int main(int argc, char** argv)
{
	if (argc != 3) {
		fprintf(stderr, "usage: %s DIR MAPS\n", argv[0]);
		return 1;
	}
	std::string dir = argv[1];
	int maps = atoi(argv[2]);
	// `maps` is a modulus for the map numbers drawn later, so zero would divide by zero. Text that
	// is no number gives 0 from atoi and is refused here too.
	if (maps < 1) {
		fprintf(stderr, "MAPS must be at least 1\n");
		return 1;
	}
	// Parents come before children, as mkdir makes one level at a time; the empty string stands
	// for DIR itself, whose parent must exist. Results are ignored because a directory may be
	// there already, and where one is really lacking, create ends the run.
	for (const char* sub : {"", "/asm", "/asm/macros", "/constants", "/data", "/data/maps"})
		mkdir((dir + sub).c_str(), 0777);

	// A fixed, nonzero seed. The ROM takes the first draws, one per byte, so a change of ROM_SIZE
	// also changes the scripts and events.
	uint64_t state = 0x2545F4914F6CDD1Dull;
	FILE* rom = create(dir + "/baserom.gba");
	std::vector<unsigned char> block(ROM_SIZE);
	for (unsigned char& b : block)
		b = static_cast<unsigned char>(next(state));
	fwrite(block.data(), 1, block.size(), rom);
	fclose(rom);

	FILE* f = create(dir + "/asm/macros/event.inc");
	fputs(EVENT_MACROS, f);
	fclose(f);
	f = create(dir + "/asm/macros/map.inc");
	fputs(MAP_MACROS, f);
	fclose(f);
	f = create(dir + "/asm/macros/movement.inc");
	// Each call of the outer macro defines another: create_movement_action walk_down, 0x8 makes a
	// macro walk_down that emits .byte 0x8. The first .endm closes the inner macro, the second the
	// outer.
	fputs("\t.macro create_movement_action name:req, value:req\n\t.macro \\name\n\t.byte \\value\n\t.endm\n\t.endm\n\n", f);
	for (size_t i = 0; i < sizeof MOVEMENTS / sizeof *MOVEMENTS; i++)
		fprintf(f, "\tcreate_movement_action %s, 0x%zX\n", MOVEMENTS[i], i);
	fputs("\tcreate_movement_action step_end, 0xFE\n", f);
	fclose(f);

	f = create(dir + "/constants/global.inc");
	// VARS_START and VARS_END enclose exactly the 256 VAR_ constants written below, 0x4000 to
	// 0x40FF, which the compare macro relies on to tell variables from plain values.
	fputs("\t.set TRUE, 1\n\t.set FALSE, 0\n\t.set VARS_START, 0x4000\n\t.set VARS_END, 0x40FF\n"
	      "\t.set SPECIAL_VARS_START, 0x8000\n\t.set SPECIAL_VARS_END, 0x8014\n\t.set VAR_0x8000, 0x8000\n"
	      "\t.set VAR_0x8001, 0x8001\n\t.set VAR_0x8004, 0x8004\n\t.set MSGBOX_NPC, 2\n\t.set MSGBOX_DEFAULT, 4\n"
	      "\t.set STD_OBTAIN_ITEM, 0\n\t.set TRAINER_BATTLE_SINGLE, 0\n"
	      "\t.set TRAINER_BATTLE_CONTINUE_SCRIPT_NO_MUSIC, 1\n\t.set TRAINER_BATTLE_DOUBLE, 4\n"
	      "\t.equ TRAINER_TYPE_NONE, 0\n\t.equ BG_EVENT_PLAYER_FACING_ANY, 0\n",
	      f);
	// LOCALID_0 is 1, to match the index of a map's first object.
	for (int i = 0; i < 12; i++)
		fprintf(f, "\t.set LOCALID_%d, %d\n", i, i + 1);
	fclose(f);
	// The literal counts here (256, 500 and 80) repeat moduli used in command and eventsFile; a
	// larger modulus there needs a larger count here.
	constants(dir + "/constants/flags.inc", "FLAG_", FLAGS, 0x20, false);
	constants(dir + "/constants/vars.inc", "VAR_", 256, 0x4000, false);
	constants(dir + "/constants/trainers.inc", "TRAINER_", TRAINERS, 0, false);
	constants(dir + "/constants/items.inc", "ITEM_", ITEMS, 0, true);
	constants(dir + "/constants/specials.inc", "SPECIAL_Special", SPECIALS, 0, false);
	constants(dir + "/constants/songs.inc", "SE_", SONGS, 0, false);
	constants(dir + "/constants/music.inc", "MUS_", SONGS, 0x15E, false);
	constants(dir + "/constants/maps.inc", "MAP_", maps, 0, false);
	constants(dir + "/constants/metatiles.inc", "METATILE_", 500, 0x200, false);
	constants(dir + "/constants/gfx.inc", "OBJ_EVENT_GFX_", GFX, 0, true);
	constants(dir + "/constants/movement_types.inc", "MOVEMENT_TYPE_", 80, 0, true);

	f = create(dir + "/data/event_scripts.s");
	// Macros and constants come before the maps that use them. Paths are relative to DIR, not to
	// the source's own directory.
	for (const char* inc : {"asm/macros/event.inc", "asm/macros/map.inc", "asm/macros/movement.inc",
	                        "constants/global.inc", "constants/flags.inc", "constants/vars.inc",
	                        "constants/trainers.inc", "constants/items.inc", "constants/specials.inc",
	                        "constants/songs.inc", "constants/music.inc", "constants/maps.inc",
	                        "constants/metatiles.inc", "constants/gfx.inc", "constants/movement_types.inc"})
		fprintf(f, "\t.include \"%s\"\n", inc);
	// The section name must match the one ld_script.txt asks for. Written with fputs, as the text
	// holds a percent sign that fprintf would take for a conversion.
	fputs("\n\t.section script_data, \"aw\", %progbits\n\n", f);
	// Shared by all maps, so that later maps take other parts of the ROM until it restarts.
	uint32_t romCursor = 0x100;
	for (int m = 0; m < maps; m++) {
		std::string map = "data/maps/Map" + std::to_string(m);
		mkdir((dir + "/" + map).c_str(), 0777);
		// This file and the next draw from the same state, so swapping the two calls would change
		// the contents of both.
		scriptsFile(dir + "/" + map + "/scripts.inc", state, m, maps, romCursor);
		eventsFile(dir + "/" + map + "/events.inc", state, m, maps);
		fprintf(f, "\t.include \"%s/scripts.inc\"\n\t.include \"%s/events.inc\"\n", map.c_str(), map.c_str());
	}
	fclose(f);

	f = create(dir + "/ld_script.txt");
	// Names the object built from data/event_scripts.s and its script_data section; sections not
	// listed are discarded.
	fprintf(f, "SECTIONS {\n    .text : { asm/crt0.o(.text); src/main.o(.text); }\n"
	           "    data/event_scripts.o(script_data);\n    /DISCARD/ : { *(*); }\n}\n");
	fclose(f);
	return 0;
}
