#pragma once
// Modsmith's start-up without the window: settings file, the four catalogues in their fixed
// order, then the settings. The program shows "Failed to load application." when this fails
// and prints the error record on stderr.

#include "modsmith/core/loaderror.h"
#include "modsmith/core/modsmithsettings.h"

#include <string>

namespace zx {

// appDir is the program folder ending in '/'. Empties the four catalogues, then locates or
// creates Modsmith.INI, runs LoadDataList, LoadPDataLists, LoadMechaList, LoadE10AProgList
// (stopping at the first failure) and LoadSettings. False with error filled on failure.
bool StartModsmith(const std::string& appDir, ModsmithSettings& settings, LoadError& error);

// The catalogue part of StartModsmith alone, for tools that build modules without the
// settings file: empties the four catalogues and loads them from appDir (ending in '/') in
// their fixed order, stopping at the first failure.
bool LoadModsmithCatalogues(const std::string& appDir, LoadError& error);

// The four catalogues in their load order.
enum class Catalogue { Data, PData, Mecha, E10AProg };
inline constexpr Catalogue kCatalogues[] = {Catalogue::Data, Catalogue::PData, Catalogue::Mecha, Catalogue::E10AProg};

// Empties the four catalogues.
void EmptyModsmithCatalogues();

// One catalogue alone, emptied and loaded from its own files in appDir (ending in '/'); the
// others are left as they are. False with error filled on failure.
bool LoadModsmithCatalogue(Catalogue which, const std::string& appDir, LoadError& error);

} // namespace zx
