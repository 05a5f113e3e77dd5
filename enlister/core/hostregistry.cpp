/*
 * Chooses the registry reader at compile time: the system's own on Windows, where the prefix goes
 * unused, elsewhere one filled once from the prefix's file, so later changes to that file are not
 * seen.
 */
#include "enlister/core/hostregistry.h"

#ifdef _WIN32
#include "enlister/core/systemregistry.h"
#else
#include "enlister/core/wineregistry.h"
#endif

namespace zx {

#ifdef _WIN32

const char* const kUninstallSource = "the registry's";

std::unique_ptr<IRegistryReader> OpenHostRegistry(const CWinePrefix&)
{
    return std::make_unique<CSystemRegistry>();
}

#else

const char* const kUninstallSource = "the Wine prefix's";

std::unique_ptr<IRegistryReader> OpenHostRegistry(const CWinePrefix& prefix)
{
    auto registry = std::make_unique<CWineRegistry>();
    if (prefix.Exists())
        registry->Load(prefix.RegistryFile());
    return registry;
}

#endif

} // namespace zx
