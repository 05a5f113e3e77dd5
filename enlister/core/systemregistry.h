#pragma once
// The registry of the Windows system the program runs on, for the Windows build: each key is
// looked for first where 32-bit programs (HEW among them) have their entries, then in the
// native view. On other systems the registry is a Wine prefix's file (CWineRegistry).

#include "enlister/core/registryreader.h"

namespace zx {

class CSystemRegistry final : public IRegistryReader {
public:
    bool EnumSubkeys(const std::string& key, std::vector<std::string>& names) const override;
    bool QueryString(const std::string& key, const std::string& name, std::string& value) const override;
};

} // namespace zx
