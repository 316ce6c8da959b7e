// Interned names: the symbol table and the dense field-name table.
#pragma once
#include "values/vector.h"

void initSymbolTables();
int findSymbolIndex(const char* name);
const char* getSymbolName(int symbol);
int findFieldIndex(int symbol);
int findFieldIndexByStr(const char* name);
int rtFindFieldIndexByStr(const char* name);
const char* getFieldName(int field);
int symbolCount();
int fieldCount();
