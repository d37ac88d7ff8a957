# SPDX-License-Identifier: MIT
# Builds the Windows Installer package from tubolin.wxs, the same bytes from the same inputs:
#   cmake -DWIXL=... -DMSIBUILD=... -DFAKETIME=... -DWXS=tubolin.wxs -DARCH=win64|win32
#         -DVERSION=1.1.0.0 -DEXE=... -DLICENSE=... -DICON=... -DMSI=out.msi [-DSIGN=...]
#         -P MakeMsi.cmake
# wixl 0.101 ignores SOURCE_DATE_EPOCH: it writes a random package code, the current time into the
# summary and the input files' dates into the cabinet. So the inputs are copied with their dates set
# to SOURCE_DATE_EPOCH (else 1980-01-01, the cabinet's earliest date), the product and package
# codes are name-based UUIDs of the package's content (the SHA-256 of the files it installs, of
# tubolin.wxs and of this file, with the version and architecture), and wixl and msibuild, which
# writes the summary again, run with the clock stopped at that time. Other files make another
# package code, the same ones the same. wixl 0.101 cannot write two things, which msibuild then
# does: same-version upgrades (the other architecture's package of the same version) and Cyrillic
# texts (its database has no code page; msibuild gives it 1251). SIGN, when given, signs the
# package.
foreach(var WIXL MSIBUILD FAKETIME WXS ARCH VERSION EXE LICENSE ICON MSI)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeMsi.cmake: ${var} is not defined")
  endif()
endforeach()

if(ARCH STREQUAL "win64")
  set(wixl_arch x64)
  set(platform x64)
  set(win64 yes)
  set(program_files ProgramFiles64Folder)
else()
  set(wixl_arch x86)
  set(platform Intel)
  set(win64 no)
  set(program_files ProgramFilesFolder)
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  set(epoch 315532800)
endif()

# Every version of every architecture under the UpgradeCode of tubolin.wxs.
set(upgrade_code 7A4F2C61-3B8E-4D59-9E21-6C0D5B7A18F3)
# A component's code is the same in every version, and differs between the architectures: one code
# with two key paths (Program Files and Program Files (x86)) would let one product's uninstall take
# or leave the other's files.
foreach(component Program License Shortcut)
  string(UUID ${component}_guid NAMESPACE ${upgrade_code} NAME "component ${component} ${ARCH}"
         TYPE SHA1 UPPER)
endforeach()
set(content "${VERSION} ${ARCH}")
foreach(input ${EXE} ${LICENSE} ${ICON} ${WXS} ${CMAKE_CURRENT_LIST_FILE})
  file(SHA256 ${input} sum)
  string(APPEND content " ${sum}")
endforeach()
string(UUID product_code NAMESPACE ${upgrade_code} NAME "product ${content}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${upgrade_code} NAME "package ${content}" TYPE SHA1 UPPER)

# The two refusals, which wixl cannot write in Russian: a downgrade, and the setup program's
# installation (the one launch condition besides the downgrade's).
string(CONCAT downgrade_message "Уже установлена более новая версия tubolin, [INSTALLED_VERSION]. "
       "Этот пакет — версия [ProductVersion], он не заменяет более новую. Чтобы вернуться к "
       "версии [ProductVersion], сначала удалите tubolin в «Приложениях» («Программы и компоненты»).")
string(CONCAT setup_installed_message "Программа tubolin уже установлена программой установки "
       "(tubolin-...-setup.exe). Удалите её в «Приложениях» (в Windows 7 — в «Программах и "
       "компонентах») и запустите этот пакет снова.")

get_filename_component(msi_name ${MSI} NAME)
set(work ${MSI}.inputs)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(COPY_FILE ${EXE} ${work}/tubolin.exe)
file(COPY_FILE ${LICENSE} ${work}/LICENSE.txt)
file(COPY_FILE ${ICON} ${work}/tubolin.ico)

# In the folder of the inputs: wixl takes only relative names for them.
function(run)
  execute_process(COMMAND ${ARGV} WORKING_DIRECTORY ${work} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "MakeMsi.cmake: ${ARGV} failed: ${status}")
  endif()
endfunction()

run(touch -d @${epoch} ${work}/tubolin.exe ${work}/LICENSE.txt ${work}/tubolin.ico)
execute_process(COMMAND date -u -d @${epoch} "+%Y-%m-%d %H:%M:%S" OUTPUT_VARIABLE stopped_clock
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(frozen ${CMAKE_COMMAND} -E env TZ=UTC ${FAKETIME} -f ${stopped_clock})
set(out ${work}/${msi_name})
run(${frozen} ${WIXL} -a ${wixl_arch} -D Version=${VERSION} -D ProductCode=${product_code}
    -D ProgramFilesFolder=${program_files} -D Win64=${win64} -D ProgramGuid=${Program_guid}
    -D LicenseGuid=${License_guid} -D ShortcutGuid=${Shortcut_guid}
    -D Exe=tubolin.exe -D License=LICENSE.txt -D Icon=tubolin.ico -o ${out} ${WXS})
# The code page first, then the texts, which msibuild takes as UTF-8.
file(WRITE ${work}/_ForceCodepage.idt "\r\n\r\n1251\t_ForceCodepage\r\n")
run(${frozen} ${MSIBUILD} ${out} -i _ForceCodepage.idt)
run(${frozen} ${MSIBUILD} ${out}
    -q "UPDATE `LaunchCondition` SET `Description` = '${downgrade_message}' WHERE `Condition` = 'NOT WIX_DOWNGRADE_DETECTED'"
    -q "UPDATE `LaunchCondition` SET `Description` = '${setup_installed_message}' WHERE `Condition` <> 'NOT WIX_DOWNGRADE_DETECTED'"
    # The same version of either architecture is replaced too: the older versions' row again, with
    # its maximum included (msidbUpgradeAttributesVersionMaxInclusive, 512; the attributes are
    # part of the row's key).
    -q "DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'"
    -q "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('{${upgrade_code}}', '${VERSION}', 513, 'WIX_UPGRADE_DETECTED')")
# The summary again, with the package code (wixl writes a random one, and English as the
# language); msibuild writes the whole file anew, in an order that is the same each time.
run(${frozen} ${MSIBUILD} ${out} -s "tubolin ${VERSION}" "tubolin developers" "${platform}\;1049"
    "{${package_code}}")
if(DEFINED SIGN AND SIGN)
  run(${SIGN} ${out} "tubolin ${VERSION}")
endif()
file(RENAME ${out} ${MSI})
file(REMOVE_RECURSE ${work})
