// The files the session holds open, and what the system answered when their buffers were
// written out: a close, the last holder letting go, or the end of the program.
#pragma once
#include "values/payload.h"

// Enters a record whose stream was just opened in the list of open files.
void enlistOpenFile(FileRec* rec);
// Writes out what the buffer of the record holds and closes its stream; the record is closed
// and leaves the list whatever the system answered. 0, or the system's reason (errno) when
// what was written could not all reach the file.
int closeFileStream(FileRec* rec);
// Tells on the console that the system refused a write to the file, with its reason: for the
// calls whose result alone says that they failed (writeline, write, flush, close).
void tellWriteFailed(const FileRec* rec, int reason);
// As the program ends: writes out the buffer of every open file and names on the standard
// error each whose buffer the system refused. The number of those.
int writeOutOpenFiles();
