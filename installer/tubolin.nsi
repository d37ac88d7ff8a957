# SPDX-License-Identifier: MIT
# Setup program for tubolin. Built by the Windows build (installer/CMakeLists.txt) with
#   makensis -DARCH=win64|win32 -DVERSION=1.1.0.0 -DEXE=... -DOUTFILE=... [-DLICENSE=...]
#            [-DICON=...] [-DUNINSTALLER=...] [-DSIGN=...] tubolin.nsi
# SIGN: a command that signs the file it is given in place (scripts/authenticode-sign).
#
# Installs for the current user without administrator rights; started elevated it installs for all
# users. Command line: /S silent, /CurrentUser or /AllUsers to choose, /DesktopShortcut to add the
# desktop shortcut (off by default), /D=DIR the folder (last, unquoted, as NSIS wants it).

Unicode true
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel user
SetCompressor /SOLID lzma
# The files carry no build time into the setup program, which then rebuilds byte for byte.
SetDateSave off
# A damaged or altered setup program stops before it installs anything; /NCRC cannot skip the check.
CRCCheck force

!ifndef ARCH | VERSION | EXE | OUTFILE
  !error "define ARCH, VERSION, EXE and OUTFILE"
!endif
!if "${ARCH}" == "win64"
  Target amd64-unicode
!else if "${ARCH}" == "win32"
  Target x86-unicode
!else
  !error "ARCH is win64 or win32"
!endif

!ifdef SIGN
  # The uninstaller is signed before it is packed (and before it is copied out below), the setup
  # program once written.
  !uninstfinalize '"${SIGN}" "%1" "tubolin uninstaller"' = 0
  !finalize '"${SIGN}" "%1" "tubolin ${VERSION} setup"' = 0
!endif
!ifdef UNINSTALLER
  # A copy of the uninstaller as it will be written at install time, so that its headers can be
  # checked without running the setup program.
  !uninstfinalize 'cp "%1" "${UNINSTALLER}"' = 0
!endif

!define PRODUCT "tubolin"
!define PUBLISHER "tubolin developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT License"
VIAddVersionKey /LANG=0 "OriginalFilename" "${PRODUCT}-${VERSION}-${ARCH}-setup.exe"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\tubolin.exe"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

# The first language is the one used where the system's is not on the list.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString SectionProgram ${LANG_ENGLISH} "tubolin and its Start menu shortcut"
LangString SectionProgram ${LANG_RUSSIAN} "tubolin и ярлык в меню «Пуск»"
LangString SectionDesktop ${LANG_ENGLISH} "Desktop shortcut"
LangString SectionDesktop ${LANG_RUSSIAN} "Ярлык на рабочем столе"
LangString AllUsersDenied ${LANG_ENGLISH} "Installing for all users needs administrator rights."
LangString AllUsersDenied ${LANG_RUSSIAN} "Чтобы установить программу для всех пользователей, нужны права администратора."
LangString InstalledByMsi ${LANG_ENGLISH} "tubolin is already installed from its Windows Installer package (tubolin-...msi). Update it with a newer package, or uninstall it in Apps first."
LangString InstalledByMsi ${LANG_RUSSIAN} "Программа tubolin уже установлена из пакета Windows Installer (tubolin-...msi). Обновите её более новым пакетом или сначала удалите в «Приложениях» (в Windows 7 — в «Программах и компонентах»)."

Section "!$(SectionProgram)" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=tubolin.exe" "${EXE}"
  !ifdef LICENSE
    File "/oname=LICENSE.txt" "${LICENSE}"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\tubolin.lnk" "$INSTDIR\tubolin.exe"

  # SHCTX follows the shell context: HKLM for all users, HKCU for one.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tubolin.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(SectionDesktop)" SecDesktop
  CreateShortcut "$DESKTOP\tubolin.lnk" "$INSTDIR\tubolin.exe"
SectionEnd

!macro UseRegistryViewOfArch
  !if "${ARCH}" == "win64"
    SetRegView 64
  !endif
!macroend

Function .onInit
  # One program, one entry in Apps: the Windows Installer package keeps its installation here, in
  # the registry view of its architecture (the x86 package's on 64-bit Windows is the 32-bit one).
  # On 32-bit Windows both views are the one.
  SetRegView 32
  ReadRegStr $R5 HKLM "Software\${PRODUCT}" "WindowsInstaller"
  ${If} $R5 == ""
    SetRegView 64
    ReadRegStr $R5 HKLM "Software\${PRODUCT}" "WindowsInstaller"
  ${EndIf}
  !insertmacro UseRegistryViewOfArch
  !if "${ARCH}" == "win32"
    SetRegView 32
  !endif
  ${If} $R5 != ""
    MessageBox MB_OK|MB_ICONSTOP "$(InstalledByMsi)" /SD IDOK
    # ERROR_PRODUCT_VERSION: another version of this product is installed.
    SetErrorLevel 1638
    Quit
  ${EndIf}
  ${GetParameters} $R0
  UserInfo::GetAccountType
  Pop $R1

  # Under UAC only an elevated process counts as "Admin".
  StrCpy $R2 "current"
  ${If} $R1 == "Admin"
    StrCpy $R2 "all"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R3
  ${IfNot} ${Errors}
    StrCpy $R2 "current"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R3
  ${IfNot} ${Errors}
    ${If} $R1 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP "$(AllUsersDenied)" /SD IDOK
      SetErrorLevel 740
      Quit
    ${EndIf}
    StrCpy $R2 "all"
  ${EndIf}

  ${If} $R2 == "all"
    SetShellVarContext all
    !if "${ARCH}" == "win64"
      StrCpy $R4 "$PROGRAMFILES64\${PRODUCT}"
    !else
      StrCpy $R4 "$PROGRAMFILES\${PRODUCT}"
    !endif
  ${Else}
    SetShellVarContext current
    StrCpy $R4 "$LOCALAPPDATA\Programs\${PRODUCT}"
  ${EndIf}
  # /D= has already set the folder.
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR $R4
  ${EndIf}

  ClearErrors
  ${GetOptions} $R0 "/DesktopShortcut" $R3
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro UseRegistryViewOfArch
  # An install for all users has recorded this folder under HKLM.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\tubolin.lnk"
  Delete "$DESKTOP\tubolin.lnk"
  # A tubolin.exe still running goes at the next restart.
  Delete /REBOOTOK "$INSTDIR\tubolin.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
