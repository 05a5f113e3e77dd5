#include "enlister/core/registration.h"

#include "enlister/core/codepage.h"
#include "enlister/core/wineprefix.h"

#include "common/platform/filesystem.h"

namespace zx {

bool ResolveHostFolder(const CWinePrefix& prefix, const std::string& folder, std::string& host)
{
    // A Windows program and HEW see the same folders: nothing to map.
    if (kWindowsHost || !IsWindowsPath(folder)) {
        host = folder;
        return true;
    }
    return prefix.ToHostPath(folder, host);
}

std::string FolderForHew(const CWinePrefix& prefix, const std::string& folder)
{
    if (!kWindowsHost && !IsWindowsPath(folder))
        return prefix.ToWindowsPath(folder);
    // Typed as C:/Tools/E10A, the folder still reaches HEW in Windows form, with backslashes
    // only, like the "\Modsmith.hrf" joined to it.
    std::string windows = folder;
    for (char& c : windows) {
        if (c == '/')
            c = '\\';
    }
    return windows;
}

namespace {

// The folder becomes part of one quoted line of the database: a line break would split the
// line (and might start a section), a quote would end the path early. No Windows name holds
// either, but a folder of this machine may.
bool FitsQuotedLine(const std::string& folder)
{
    return folder.find_first_of("\r\n\"") == std::string::npos;
}

} // namespace

int RegisterTools(const CWinePrefix& prefix, unsigned codePage, const std::string& hewDir,
                  const std::string& toolDir, ToolDbStatus* pStatus)
{
    auto fail = [pStatus](ToolDbStep step, const std::string& folder) {
        if (pStatus)
            *pStatus = ToolDbStatus{step, 0, folder};
        return 0;
    };
    std::string hewHost;
    std::string toolHost;
    if (!ResolveHostFolder(prefix, hewDir, hewHost))
        return fail(ToolDbStep::MapFolder, hewDir);
    if (!ResolveHostFolder(prefix, toolDir, toolHost))
        return fail(ToolDbStep::MapFolder, toolDir);
    std::string toolForHew;
    const std::string forHew = FolderForHew(prefix, toolDir);
    if (!FitsQuotedLine(forHew) || !EncodeForCodePage(forHew, codePage, toolForHew))
        return fail(ToolDbStep::EncodeFolder, forHew);
    return UpdateToolDatabase(hewHost, toolHost, toolForHew, pStatus);
}

} // namespace zx
