#pragma once
// Registration as the dialog asks for it: the two folders as the user typed or chose them,
// either as host paths or in Windows form, turned into what the files and HEW need.

#include "enlister/core/tooldatabase.h"

#include <string>

namespace zx {

class CWinePrefix;

// The host folder for a folder text: Windows form through the prefix's drives, any other text
// as it is. False when a Windows-form folder's drive is not in the prefix.
bool ResolveHostFolder(const CWinePrefix& prefix, const std::string& folder, std::string& host);

// The tool folder as HEW, running in the prefix, will read it: a Windows-form text as typed
// but with backslashes for slashes, a host folder through the prefix's drives.
std::string FolderForHew(const CWinePrefix& prefix, const std::string& folder);

// Maps both folders, encodes the tool folder for codePage (see AnsiCodePage) and runs
// UpdateToolDatabase. Returns 1 on success, else 0 with the failed step in pStatus.
int RegisterTools(const CWinePrefix& prefix, unsigned codePage, const std::string& hewDir,
                  const std::string& toolDir, ToolDbStatus* pStatus = nullptr);

} // namespace zx
