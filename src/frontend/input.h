// The stack of input sources (console at the bottom, scripts above) and script lookup.
#pragma once
#include <cstdio>
#include "frontend/lexer.h"
#include "frontend/parse_errors.h"  // getCurrentFileName, the source a place names
#include "frontend/source_list.h"
#include "values/matrix.h"
#include "values/payload.h"  // FileRec, the payload of a file value


// The console's character source (the line editor), set at start-up; until then the console
// reads as an ended file.
struct InputHooks {
  int (*consoleChar)();
};
extern InputHooks inputHooks;

void initInputSources();
VSFileList* updateCurrentFile(Value* name, FILE* file);
// Back to the console: every script source above it goes.
void resetFileList();
// Marks the current script as ended (never the console); the next readch pops it.
void markSourceEnded();
// The 1-based line where reading stands: that of the last character read, a line feed belonging
// to the line it ends; 1 before anything is read.
int getCurrLineNum();
// True when the console is the source read next (every script above it has ended).
bool readingConsole();
// Next character of the current source, after popping the scripts that have ended: 0..255, or
// -1 at the end of a file.
int readch();
int getExtraCh();
void setExtraCh(int c);
int parsingInProgress();


// Opens name (a string value) into rec, or into a new record when rec is none; none on failure,
// *reason, where asked for, then the system's errno or kNameHoldsZeroByte (values/file_names.h).
FileRec* open_file(FileRec* rec, Value* name, const char* mode, int* reason = nullptr);
// 1 when it closed the file; 0 and "file status=0" when it was closed already. The file is
// closed even when what its buffer held could not be written out: *reason, where asked for, is
// then the system's reason (errno), else 0.
int close_file(FileRec* rec, int* reason = nullptr);
// The next line without its line end as a new string value holding every byte of it, NULs
// included; none when the record is closed or the file ends before any character. Stopped by
// Ctrl-C, also while it waits for more of a pipe or a terminal, it takes nothing of the line:
// the next read starts where this one did (a stream that cannot seek back gets up to 32 MB of
// it back; a longer part, of an endless line of /dev/zero or a pipe, is dropped, so that Ctrl-C
// answers at once).
Value* get_line(FileRec* rec);
// Ctrl-C inside a line or a text read gives what it took back to the stream, so that the next
// read gets it whole. A stream that cannot seek back takes the bytes one at a time, about as
// long as reading them took: past kMostPushedBack (an endless line of /dev/zero or of a pipe)
// they are dropped, so that Ctrl-C answers at once.
constexpr size_t kMostPushedBack = size_t{32} << 20;
void giveBackTaken(FILE* stream, const char* bytes, size_t n);
// Clears the stream's error indicator so that a refusal seen after a read is that read's own;
// an end of file met before is kept (the C library then answers every read at once).
void clearReadError(FILE* stream);
// The next run of characters up to a white-space character (consumed), in the same buffer.
// Stopped by Ctrl-C, also while it waits for more of a pipe, it takes nothing of the run (as
// giveBackTaken gives it back) and answers none with *stopped set: the caller says whether what
// it took before the run is answered or the command stops.
// The buffer keeps the room of the longest word read until releaseLongLineRoom.
char* get_string(FILE* stream, bool* stopped);
// The room past what ordinary lines keep that a long word left in the line buffer goes back to
// the system (a word of /dev/zero stopped by Ctrl-C took hundreds of megabytes).
void releaseLongLineRoom();
// Calls releaseLongLineRoom as its scope ends, however it ends: the scope of a word's use.
struct LongLineRoomRelease {
  LongLineRoomRelease() = default;
  LongLineRoomRelease(const LongLineRoomRelease&) = delete;
  LongLineRoomRelease& operator=(const LongLineRoomRelease&) = delete;
  ~LongLineRoomRelease() { releaseLongLineRoom(); }
};
// A new string value with the mode string of the bits, or the empty value.
Value* getFileMode(unsigned bits);
int changeDir(const char* path);
// The path under libpaths where a relative script name opens, as a new string value; or none.
Value* getAbsolutePath(const char* name);
FILE* openHFile(const char* subject);

// A script for reading: an absolute name as it stands, a relative one along libpaths. On failure
// *reason, where asked for, is the errno to say: along libpaths the first refusal that is not a
// missing file, else ENOENT.
FILE* openXFile(const char* name, int* reason = nullptr);
FILE* openGFile(const char* path, const char* mode);
int xgetline(char** buf, size_t* size, FILE* stream, int* lastEnd);
Value* getCurrDir();
