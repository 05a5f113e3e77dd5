# The Windows setup program: `cmake --build build-win --target package` makes
# Zentrix-E10A-<version>-setup.exe with Debian's nsis (makensis) through CPack. It installs the
# program folder as `cmake --install` lays it out, adds the Start menu entries and writes the
# uninstall entry Enlister and `zntx register` read for the toolkit's folder.
#
# The folder: the programs keep their settings (Modsmith.INI, Hexwright.INI) and modules
# (module\) beside themselves, so the default is C:\Zentrix, which users may write to, not
# Program Files, which they may not. A silent install takes another: setup.exe /S /D=C:\Tools\Zentrix
#
# A reinstall over an older one refreshes the programs but replaces no list or routine file the
# user already has. The uninstaller removes what it installed and leaves what the user made:
# the settings files, built modules, their own catalogue files, and so the folders holding them.
#
# The uninstall entry is machine-wide (HKEY_LOCAL_MACHINE), where Enlister looks: the setup asks
# for administrator rights and stops when it is not given them.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "Zentrix-E10A")
set(CPACK_PACKAGE_VENDOR "Zentrix")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Flash-writer modules and flash ROM images for E10A")
set(CPACK_PACKAGE_FILE_NAME "Zentrix-E10A-${PROJECT_VERSION}-setup")
set(CPACK_NSIS_PACKAGE_NAME "Zentrix for E10A")
set(CPACK_NSIS_DISPLAY_NAME "Zentrix for E10A")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zentrix")
set(CPACK_NSIS_INSTALL_ROOT "C:")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Zentrix for E10A Trial")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_PACKAGE_EXECUTABLES Modsmith Modsmith Hexwright Hexwright Enlister Enlister)
# One setup for everything: the components of the install rules are not offered one by one.
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL OFF)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_INSTALLED_ICON_NAME "Hexwright.exe")

# The programs are 64-bit, and so is the setup: it runs where they run (Wine's 64-bit prefix
# included, which starts no 32-bit program) and writes the registry's native view.
set(CPACK_NSIS_DEFINES "Unicode true\nTarget amd64-unicode")
# Written into the NSIS script as they stand here.
set(CPACK_VERBATIM_VARIABLES ON)
set(zx_uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "
  StrCmp $SV_ALLUSERS \"AllUsers\" zx_machine_wide 0
    MessageBox MB_ICONSTOP \"Zentrix for E10A is installed for all users of this computer and needs administrator rights.\" /SD IDOK
    Abort
  zx_machine_wide:
")
# Catalogue files the folder already has are kept; everything else is refreshed.
set(CPACK_NSIS_FULL_INSTALL "
  SetOverwrite off
  File /nonfatal \"\${INST_DIR}\\*.LST\"
  File /nonfatal /r \"\${INST_DIR}\\FLASH\"
  SetOverwrite on
  File /r /x *.LST /x FLASH \"\${INST_DIR}\\*.*\"
")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX \"${zx_uninstall_key}\" \"InstallPath\" \"$INSTDIR\"
")
include(CPack)
