/*
 * Starts the core by emptying the four catalogues, finding the settings file, loading the
 * catalogues in the order of kCatalogues and reading the settings last. The first failure ends the
 * run and leaves its reason in the caller's LoadError. The catalogues are global objects, so a
 * start replaces what an earlier one loaded.
 */
#include "modsmith/core/modsmithstartup.h"

#include "modsmith/core/datactl.h"
#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/mechactl.h"
#include "modsmith/core/pdatactl.h"
#include "common/platform/oserror.h"

#include <cerrno>

namespace zx {

// A run loads each catalogue once; emptying them first lets a test start twice.
void EmptyModsmithCatalogues()
{
    theDataCtl.Reset();
    thePDataCtl.Reset();
    theMechaCtl.Reset();
    theE10AProgCtl.Reset();
}

bool LoadModsmithCatalogue(Catalogue which, const std::string& appDir, LoadError& error)
{
    error.Clear();
    switch (which) {
    case Catalogue::Data:
        theDataCtl.Reset();
        return LoadDataList(appDir, error);
    case Catalogue::PData:
        // Loading appends to the columns, and a key whose column already reaches past the record's
        // index counts as a repeat, so old entries must go before a reload.
        thePDataCtl.Reset();
        return LoadPDataLists(appDir, error);
    case Catalogue::Mecha:
        theMechaCtl.Reset();
        return LoadMechaList(appDir, error);
    case Catalogue::E10AProg:
        theE10AProgCtl.Reset();
        return LoadE10AProgList(appDir, error);
    }
    return false;
}

// Everything is emptied first, so that a failure leaves no catalogue of an earlier run behind.
bool LoadModsmithCatalogues(const std::string& appDir, LoadError& error)
{
    error.Clear();
    EmptyModsmithCatalogues();
    for (Catalogue which : kCatalogues)
        if (!LoadModsmithCatalogue(which, appDir, error))
            return false;
    return true;
}

bool StartModsmith(const std::string& appDir, ModsmithSettings& settings, LoadError& error)
{
    error.Clear();
    EmptyModsmithCatalogues();

    settings = ModsmithSettings();
    settings.m_strAppDir = appDir;
    // Cleared so that a code left by an earlier call is not reported; if the failure sets none,
    // EIO stands in.
    errno = 0;
    if (!LocateSettingsFile(appDir, kModsmithIniName, settings.m_strIniPath)) {
        const uint32_t err = errno != 0 ? static_cast<uint32_t>(errno) : EIO;
        error.file = settings.m_strIniPath;
        error.reason = std::string(err == EISDIR || err == ENODATA ? "cannot read" : "cannot create") +
                       " the settings file: " + ErrorText(err);
        return false;
    }
    if (!LoadModsmithCatalogues(appDir, error))
        return false;
    LoadSettings(settings);
    return true;
}

} // namespace zx
