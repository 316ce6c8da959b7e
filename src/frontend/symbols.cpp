// Interned names: the symbol table and the dense field-name table.
#include "frontend/symbols.h"
#include <cstring>
#include "values/memory.h"

namespace {
Vector* symbol_table = nullptr;      // owned name texts; position = symbol index
Vector* field_name_table = nullptr;  // symbol indices; position = field index
}  // namespace

void initSymbolTables() {
  symbol_table = newVector(128);
  field_name_table = newVector(128);
}

// Linear scans keep a name at its first and only entry; globals have their own hash table.
int findSymbolIndex(const char* name) {
  for (uint32_t i = 0; i < symbol_table->count; ++i)
    if (std::strcmp(static_cast<const char*>(elementAt(symbol_table, i)), name) == 0)
      return static_cast<int>(i);
  return static_cast<int>(addElement(symbol_table, strClone(name)));
}

const char* getSymbolName(int symbol) {
  return static_cast<const char*>(elementAt(symbol_table, static_cast<uint32_t>(symbol)));
}

namespace {
int lookupField(int symbol) {
  for (uint32_t i = 0; i < field_name_table->count; ++i)
    if (indexAt(field_name_table, i) == symbol) return static_cast<int>(i);
  return NO_INDEX;
}
}  // namespace

int findFieldIndex(int symbol) {
  int f = lookupField(symbol);
  if (f != NO_INDEX) return f;
  return static_cast<int>(addIndexVectorElement(field_name_table, symbol));
}

int findFieldIndexByStr(const char* name) { return findFieldIndex(findSymbolIndex(name)); }

// Run-time lookups never add a field, but the text is interned all the same.
int rtFindFieldIndexByStr(const char* name) { return lookupField(findSymbolIndex(name)); }

const char* getFieldName(int field) {
  return getSymbolName(indexAt(field_name_table, static_cast<uint32_t>(field)));
}

int symbolCount() { return static_cast<int>(symbol_table->count); }
int fieldCount() { return static_cast<int>(field_name_table->count); }
