#include "enlister/core/registration.h"

#include "enlister/core/codepage.h"
#include "enlister/core/wineprefix.h"

namespace zx {

bool ResolveHostFolder(const CWinePrefix& prefix, const std::string& folder, std::string& host)
{
    if (!IsWindowsPath(folder)) {
        host = folder;
        return true;
    }
    return prefix.ToHostPath(folder, host);
}

std::string FolderForHew(const CWinePrefix& prefix, const std::string& folder)
{
    return IsWindowsPath(folder) ? folder : prefix.ToWindowsPath(folder);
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
    auto fail = [pStatus](ToolDbStep step) {
        if (pStatus)
            *pStatus = ToolDbStatus{step, 0};
        return 0;
    };
    std::string hewHost;
    std::string toolHost;
    if (!ResolveHostFolder(prefix, hewDir, hewHost) || !ResolveHostFolder(prefix, toolDir, toolHost))
        return fail(ToolDbStep::MapFolder);
    std::string toolForHew;
    const std::string forHew = FolderForHew(prefix, toolDir);
    if (!FitsQuotedLine(forHew) || !EncodeForCodePage(forHew, codePage, toolForHew))
        return fail(ToolDbStep::EncodeFolder);
    return UpdateToolDatabase(hewHost, toolHost, toolForHew, pStatus);
}

} // namespace zx
