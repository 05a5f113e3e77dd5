#pragma once
// The flash sectors an image's data touch: zntx sectors prints them, zntx module --erase-for
// erases them. The sectors come from Modsmith's own arithmetic (ParseSectorLayout on the
// chosen device and Bus Size, SectorsTouched), the data from the editor's readers.

#include "modsmith/core/sectors.h"
#include "zntx/core/modulechoice.h"
#include "zntx/core/readfailure.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// Loads the catalogue from the folder given, or the program folder when empty, without
// touching Modsmith's settings file. dir receives the folder (ending in '/'). False with the
// message in error.
bool LoadCatalogueFolder(const std::string& given, std::string& dir, std::string& error);

// An image's data as spans in 29-bit addresses, as the editor reads record files; a binary
// file (*.bin) lies at dwBinaryBase. False with the reason (and its line) in failure.
bool ReadImageSpans(const std::string& path, uint32_t dwBinaryBase, std::vector<DataSpan>& spans,
                    FileFailure& failure);

struct ImageSectors {
    int32_t nFlash = 0;
    std::string strBus;                   // the Bus Size used
    uint32_t dwBase = 0;                  // flash ROM base address
    std::vector<uint32_t> offsets;        // ParseSectorLayout's array: starts, then the end
    std::vector<int> positions;           // the sectors touched, ascending
    std::vector<DataSpan> outside;     // data no sector holds (29-bit addresses)

    uint32_t SectorStart(int position) const { return dwBase + offsets[static_cast<size_t>(position)]; }
    uint32_t SectorSize(int position) const
    {
        return offsets[static_cast<size_t>(position) + 1] - offsets[static_cast<size_t>(position)];
    }
    // Flash addresses of the touched sectors, as --erase takes them.
    std::vector<uint32_t> EraseAddresses() const;
};

// The device, Bus Size and base of choice (the CPU and byte order are not asked); the spans
// are compared with the sectors in 29 bits, as the editor folds record addresses.
bool FindImageSectors(const ModuleChoice& choice, const std::vector<DataSpan>& spans, ImageSectors& out,
                      std::string& error);

// Both steps for an image named as "FILE[@BASE]" (the base of a binary file, else the flash
// ROM base). What went wrong, with the message in error and, for the image, the file (and
// line) in where.
enum class SectorsFault { None, Image, Choice };
SectorsFault SectorsOfImage(const std::string& imageArg, const ModuleChoice& choice, ImageSectors& out,
                            std::string& error, std::string& where);

} // namespace zx
