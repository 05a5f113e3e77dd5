#pragma once
// Small catalogue files for the tests: one record of each kind, and a whole valid catalogue
// (six list files, sixteen routine files) that a test then breaks in one place.

#include "modsmith/core/loaderror.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mstest {

// The program folder of a temp dir, ending in '/' as the loaders take it.
std::string AppDir(const zxtest::TempDir& dir);

// Records without their closing separator line.
std::string DataRecord(const std::string& title);
std::string ParamRecord(const std::string& title);
std::string FlashRecord(const std::string& title, const std::string& type = "1", const std::string& serial = "31");
std::string MakerRecord(const std::string& name, const std::string& serial);

// A plain routine image for slot k: 0x310 bytes that differ from slot to slot.
std::vector<uint8_t> PlainImage(int slot);
// The routine file name ZXE10A.LST gives slot k in WriteCatalogue.
std::string RoutineName(int slot);
// ZXE10A.LST naming the sixteen files of WriteCatalogue.
std::string ProgList();
// Packs PlainImage(k) into FLASH/RoutineName(k) for every slot.
void WriteRoutines(const zxtest::TempDir& dir);

// Whether error names the file and the line and its reason holds reasonPart.
::testing::AssertionResult FailedAt(const zx::LoadError& error, const std::string& file, uint32_t line,
                                    const std::string& reasonPart);

// A complete valid catalogue: ZNTX.LST (1 record), ZNTXP.LST (1), ZNTXF.LST (3 devices),
// ZNTXFI.LST (2 on-chip devices), ZNTXM.LST (1 maker), ZXE10A.LST and the routine files.
void WriteCatalogue(const zxtest::TempDir& dir);

} // namespace mstest
