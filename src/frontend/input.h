// The stack of input sources (console at the bottom, scripts above) and script lookup.
#pragma once
#include <cstdio>
#include "frontend/lexer.h"
#include "values/matrix.h"

struct VSFileList {
  Matrix* name;   // linked; the empty value for the console
  FILE* file;     // none for the console
  int line;       // line feeds read from this source so far
  char pushback[4];
  VSFileList* next;
};

extern int charcount;  // characters taken from the console for the command being read

void initInputSources();
VSFileList* newVSFileList(Matrix* name, FILE* file);
void freeVSFileList(VSFileList* entry);
VSFileList* updateCurrentFile(Matrix* name, FILE* file);
void changeCurrentFileBack();
void resetFileList();
int getCurrLineNum();
const char* getCurrentFileName();
bool readingConsole();
// Next character of the current source: 0..255, or -1 at the end of a file.
int readch();
int getExtraCh();
void setExtraCh(int c);
int parsingInProgress();

FILE* openXFile(const char* name, int unused = 0);
FILE* openGFile(const char* path, const char* mode);
int xgetline(char** buf, size_t* size, FILE* stream, int* lastEnd);
Matrix* getCurrDir();
