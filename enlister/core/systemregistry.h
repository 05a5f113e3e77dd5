#pragma once
// The registry of the Windows system the program runs on, for the Windows build. Keys are named
// as a 64-bit program sees them: "Software\Wow6432Node\..." is where 32-bit programs (HEW among
// them) have their entries, read in the 32-bit view; every other key is read in the native
// view. On other systems the registry is a Wine prefix's file (CWineRegistry), named alike.

#include "enlister/core/registryreader.h"

namespace zx {

class CSystemRegistry final : public IRegistryReader {
public:
    bool EnumSubkeys(const std::string& key, std::vector<std::string>& names) const override;
    bool QueryString(const std::string& key, const std::string& name, std::string& value) const override;
};

} // namespace zx
