# Install-time rules of the program folder, included by the steps of install/CMakeLists.txt.
# The programs look for their files only beside themselves, so everything a user keeps (list
# files, FLASH/, module/, the INI files) lives in the same folder as the programs: a refresh
# of the programs must never touch those.

# Sets zx_folder (the program folder as the programs will see it) and zx_dest (where files
# go now, below DESTDIR when one is given).
macro(zx_folder_begin subdir)
  if(DEFINED ZX_PROGRAM_DIR)
    set(zx_folder "${ZX_PROGRAM_DIR}")
  elseif(IS_ABSOLUTE "${subdir}")
    set(zx_folder "${subdir}")
  else()
    set(zx_folder "${CMAKE_INSTALL_PREFIX}/${subdir}")
  endif()
  set(zx_dest "$ENV{DESTDIR}${zx_folder}")
endmacro()

# Programs are replaced by every install.
function(zx_refresh_programs)
  file(INSTALL ${ARGN} DESTINATION "${zx_dest}" USE_SOURCE_PERMISSIONS)
endfunction()

# So are the tool descriptions: HEW reads them, nobody edits them.
function(zx_refresh_files files)
  file(INSTALL ${files} DESTINATION "${zx_dest}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# The sample catalogue goes only into a folder that has none of the catalogue's list files,
# and even then no file already there is replaced. module/ is made for Modsmith's output.
function(zx_lay_catalogue srcdir files)
  set(found "")
  foreach(f ${files})
    if(f MATCHES "\\.LST$" AND EXISTS "${zx_dest}/${f}")
      list(APPEND found ${f})
    endif()
  endforeach()
  if(found)
    message(STATUS "Keeping the catalogue in ${zx_dest} (${found} there already)")
  else()
    foreach(f ${files})
      if(EXISTS "${zx_dest}/${f}")
        message(STATUS "Keeping: ${zx_dest}/${f}")
        continue()
      endif()
      get_filename_component(sub "${f}" DIRECTORY)
      file(INSTALL "${srcdir}/${f}" DESTINATION "${zx_dest}/${sub}"
           FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
  endif()
  file(MAKE_DIRECTORY "${zx_dest}/module")
endfunction()

# A path as one quoted argument of a desktop entry's Exec key: the quoting rule escapes " ` $
# and \ with a backslash, and the string rule then doubles every backslash; % is doubled.
function(zx_desktop_quote path out)
  string(REPLACE "\\" "\\\\\\\\" q "${path}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\\\${c}" q "${q}")
  endforeach()
  string(REPLACE "%" "%%" q "${q}")
  set(${out} "\"${q}\"" PARENT_SCOPE)
endfunction()

# The desktop entry of one program and its icon, whose size is read from the PNG header.
function(zx_lay_desktop id name generic comment png)
  set(share "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share")
  set(icon "zentrix-${id}")
  if(EXISTS "${png}")
    file(READ "${png}" ihdr OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${ihdr}" 0 8 w)
    string(SUBSTRING "${ihdr}" 8 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    file(INSTALL "${png}" DESTINATION "${share}/icons/hicolor/${w}x${h}/apps" RENAME "${icon}.png"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  else()
    message(WARNING "No icon for ${name}: ${png} is missing")
  endif()
  zx_desktop_quote("${zx_folder}/${id}" exec)
  file(MAKE_DIRECTORY "${share}/applications")
  set(entry "${share}/applications/${icon}.desktop")
  message(STATUS "Installing: ${entry}")
  file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=${name}
GenericName=${generic}
Comment=${comment}
Exec=${exec}
Path=${zx_folder}
Icon=${icon}
Terminal=false
Categories=Development;Electronics;
")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# A program callable by its name: a link in PREFIX/bin to the program folder's copy, relative
# so that a prefix moved or unpacked elsewhere as a whole keeps it. The program still finds
# its files beside itself, the system naming the file a link leads to as the one running.
# A folder given by ZX_PROGRAM_DIR (run.sh's) lays out just the folder: no link.
function(zx_link_into_bin program)
  if(DEFINED ZX_PROGRAM_DIR)
    return()
  endif()
  set(bindir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/bin" "${zx_folder}/${program}")
  file(MAKE_DIRECTORY "${bindir}")
  file(REMOVE "${bindir}/${program}")
  file(CREATE_LINK "${target}" "${bindir}/${program}" SYMBOLIC)
  message(STATUS "Installing: ${bindir}/${program} -> ${target}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${bindir}/${program}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Windows with a shared Qt: Qt's DLLs, platform plugin and translations beside the program, as
# windeployqt of the Qt it was built with lays them out.
function(zx_deploy_qt windeployqt program)
  execute_process(COMMAND "${windeployqt}" "${zx_dest}/${program}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "windeployqt failed for ${zx_dest}/${program}")
  endif()
endfunction()

# Windows with a static Qt: Qt's translations in translations/ beside the programs, where they
# look for them.
function(zx_lay_translations files)
  file(INSTALL ${files} DESTINATION "${zx_dest}/translations"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
