// Interned names: the symbol table and the dense field-name table.
#include "core/symbols.h"
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Name texts live for the session at fixed addresses; position = symbol index.
std::vector<std::unique_ptr<char[]>> symbol_table;
std::vector<int> field_name_table;  // symbol indices; position = field index

// "None" of a field lookup: the same value as NO_INDEX, which callers compare with.
constexpr int NOT_FOUND = 0x7fffffff;
}  // namespace

void initSymbolTables() {
  symbol_table.clear();
  field_name_table.clear();
  symbol_table.reserve(128);
  field_name_table.reserve(128);
}

// Linear scans keep a name at its first and only entry; globals have their own hash table.
int findSymbolIndex(const char* name) {
  for (size_t i = 0; i < symbol_table.size(); ++i)
    if (std::strcmp(symbol_table[i].get(), name) == 0) return static_cast<int>(i);
  size_t n = std::strlen(name) + 1;
  auto text = std::make_unique<char[]>(n);
  std::memcpy(text.get(), name, n);
  symbol_table.push_back(std::move(text));
  return static_cast<int>(symbol_table.size() - 1);
}

const char* getSymbolName(int symbol) { return symbol_table[static_cast<size_t>(symbol)].get(); }

namespace {
int lookupField(int symbol) {
  for (size_t i = 0; i < field_name_table.size(); ++i)
    if (field_name_table[i] == symbol) return static_cast<int>(i);
  return NOT_FOUND;
}
}  // namespace

int findFieldIndex(int symbol) {
  int f = lookupField(symbol);
  if (f != NOT_FOUND) return f;
  field_name_table.push_back(symbol);
  return static_cast<int>(field_name_table.size() - 1);
}

int findFieldIndexByStr(const char* name) { return findFieldIndex(findSymbolIndex(name)); }

// Run-time lookups never add a field, but the text is interned all the same.
int rtFindFieldIndexByStr(const char* name) { return lookupField(findSymbolIndex(name)); }

const char* getFieldName(int field) {
  return getSymbolName(field_name_table[static_cast<size_t>(field)]);
}

int symbolCount() { return static_cast<int>(symbol_table.size()); }
int fieldCount() { return static_cast<int>(field_name_table.size()); }
