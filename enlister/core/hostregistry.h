#pragma once
// The registry that holds HEW's uninstall entries, as this build of the toolkit reaches it: on
// Windows the system's own registry, elsewhere the registry file of the Wine prefix HEW runs in.
// Enlister's window, zntx register and the tests' probe all take it from here, so that no
// caller can read the prefix's file on Windows or miss the prefix elsewhere.

#include "enlister/core/registryreader.h"
#include "enlister/core/wineprefix.h"

#include <memory>

namespace zx {

// Where the uninstall entries are looked up, for messages: "the registry's" on Windows, "the
// Wine prefix's" elsewhere.
extern const char* const kUninstallSource;

// The registry for the lookup and the code page. Elsewhere than Windows a missing prefix or
// registry file gives an empty registry: both folders are then to be given or browsed for.
std::unique_ptr<IRegistryReader> OpenHostRegistry(const CWinePrefix& prefix);

} // namespace zx
