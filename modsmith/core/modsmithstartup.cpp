#include "modsmith/core/modsmithstartup.h"

#include "modsmith/core/datactl.h"
#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/mechactl.h"
#include "modsmith/core/pdatactl.h"
#include "common/platform/oserror.h"

#include <cerrno>

namespace zx {

namespace {

// A run loads each catalogue once; emptying them first lets a test start twice.
void ResetCatalogues()
{
    theDataCtl.Reset();
    thePDataCtl.Reset();
    theMechaCtl.Reset();
    theE10AProgCtl.Reset();
}

} // namespace

bool LoadModsmithCatalogues(const std::string& appDir, LoadError& error)
{
    error.Clear();
    ResetCatalogues();
    return LoadDataList(appDir, error) && LoadPDataLists(appDir, error) && LoadMechaList(appDir, error) &&
           LoadE10AProgList(appDir, error);
}

bool StartModsmith(const std::string& appDir, ModsmithSettings& settings, LoadError& error)
{
    error.Clear();
    ResetCatalogues();

    settings = ModsmithSettings();
    settings.m_strAppDir = appDir;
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
