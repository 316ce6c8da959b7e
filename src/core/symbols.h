// Interned names: the symbol table and the dense field-name table.
#pragma once

void initSymbolTables();
int findSymbolIndex(const char* name);
const char* getSymbolName(int symbol);
int findFieldIndex(int symbol);
int findFieldIndexByStr(const char* name);
// NO_INDEX (0x7fffffff) when the name is no field.
int rtFindFieldIndexByStr(const char* name);
const char* getFieldName(int field);
int symbolCount();
int fieldCount();
