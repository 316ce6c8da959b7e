// Interned names: the symbol table and the dense field-name table.
#include "core/symbols.h"
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {
// Name texts live for the session at fixed addresses; position = symbol index.
std::vector<std::unique_ptr<char[]>> symbol_table;
std::vector<int> field_name_table;  // symbol indices; position = field index
// Lookups by text and by symbol: start-up interns a few thousand names, and every name the
// parser reads is looked up again.
std::unordered_map<std::string_view, int> symbol_by_text;
std::vector<int> field_of_symbol;  // position = symbol index; NOT_FOUND when not a field

// "None" of a field lookup: the same value as NO_INDEX, which callers compare with.
constexpr int NOT_FOUND = 0x7fffffff;
}  // namespace

void initSymbolTables() {
  symbol_table.clear();
  field_name_table.clear();
  symbol_by_text.clear();
  field_of_symbol.clear();
  symbol_table.reserve(128);
  field_name_table.reserve(128);
}

// A name has its first and only entry; globals have their own hash table.
int findSymbolIndex(const char* name) {
  auto it = symbol_by_text.find(std::string_view(name));
  if (it != symbol_by_text.end()) return it->second;
  size_t n = std::strlen(name) + 1;
  auto text = std::make_unique<char[]>(n);
  std::memcpy(text.get(), name, n);
  int k = static_cast<int>(symbol_table.size());
  symbol_by_text.emplace(std::string_view(text.get(), n - 1), k);
  symbol_table.push_back(std::move(text));
  return k;
}

const char* getSymbolName(int symbol) { return symbol_table[static_cast<size_t>(symbol)].get(); }

namespace {
int lookupField(int symbol) {
  size_t k = static_cast<size_t>(symbol);
  return k < field_of_symbol.size() ? field_of_symbol[k] : NOT_FOUND;
}
}  // namespace

int findFieldIndex(int symbol) {
  int f = lookupField(symbol);
  if (f != NOT_FOUND) return f;
  f = static_cast<int>(field_name_table.size());
  field_name_table.push_back(symbol);
  size_t k = static_cast<size_t>(symbol);
  if (field_of_symbol.size() <= k) field_of_symbol.resize(k + 1, NOT_FOUND);
  field_of_symbol[k] = f;
  return f;
}

int findFieldIndexByStr(const char* name) { return findFieldIndex(findSymbolIndex(name)); }

// Run-time lookups never add a field, but the text is interned all the same.
int rtFindFieldIndexByStr(const char* name) { return lookupField(findSymbolIndex(name)); }

const char* getFieldName(int field) {
  return getSymbolName(field_name_table[static_cast<size_t>(field)]);
}

int symbolCount() { return static_cast<int>(symbol_table.size()); }
int fieldCount() { return static_cast<int>(field_name_table.size()); }
