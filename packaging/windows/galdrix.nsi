; The Windows installer: galdrix.exe and its console companion galdrix.com
; under Program Files, a Start-menu entry and an uninstaller; silent with /S,
; another folder with /D=. Its pages are Spanish or English, as the system's
; language is (English for any other). Built by package.sh with makensis,
; which passes VERSION, EXE, COM, LICENSE, README, ICON and OUT; the files
; keep their dates, which package.sh sets to the release's.
Unicode true
; 64-bit only: the default 32-bit stub does not run under a 64-bit-only Wine.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

Name "Galdrix ${VERSION}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Galdrix"
InstallDirRegKey HKLM "Software\Galdrix" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Galdrix"
!define PUBLISHER "Galdrix"
!define COPYRIGHT "© 2026 the Galdrix developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one for a system in neither language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SpanishInternational"

; The installer's own version resource, in the game's language as the
; game's is. VERSION is major.minor; Windows wants four numbers.
VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "ProductName" "Galdrix"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "FileDescription" "Instalación de Galdrix ${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "ProductVersion" "${VERSION}"

Section "Galdrix"
  SetRegView 64
  ; The outermost folder of the place that is not there yet, if any: the
  ; uninstaller takes away the folders the installer made, and no other.
  StrCpy $0 "$INSTDIR"
  StrCpy $1 ""
  made_loop:
    IfFileExists "$0\*.*" made_done
    StrCpy $1 "$0"
    ${GetParent} "$0" $0
    StrCmp $0 "" made_done made_loop
  made_done:
  ReadRegStr $2 HKLM "Software\Galdrix" "InstallDir"
  SetOutPath "$INSTDIR"
  File "/oname=galdrix.exe" "${EXE}"
  File "/oname=galdrix.com" "${COM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\Galdrix.lnk" "$INSTDIR\galdrix.exe"
  WriteRegStr HKLM "Software\Galdrix" "InstallDir" "$INSTDIR"
  ; Installed again where it stands, the first install's record holds.
  StrCmp $1 "" 0 made_write
  StrCmp $2 "$INSTDIR" made_kept
  DeleteRegValue HKLM "Software\Galdrix" "MadeFolder"
  Goto made_kept
  made_write:
  WriteRegStr HKLM "Software\Galdrix" "MadeFolder" "$1"
  made_kept:
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Galdrix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\galdrix.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the folder holds now, uninstaller included, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Galdrix.lnk"
  Delete "$INSTDIR\galdrix.exe"
  Delete "$INSTDIR\galdrix.com"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; Then its parents up to the outermost the installer made, each only
  ; while empty: a folder that holds anything else stays, and so do its
  ; parents.
  ReadRegStr $0 HKLM "Software\Galdrix" "MadeFolder"
  StrLen $2 "$0"
  StrCpy $3 "$INSTDIR" $2
  StrCmp $0 "" parents_done
  StrCmp $3 "$0" 0 parents_done
  StrCpy $1 "$INSTDIR"
  parents_loop:
    StrCmp $1 "$0" parents_done
    ${GetParent} "$1" $1
    StrCmp $1 "" parents_done
    ClearErrors
    RMDir "$1"
    IfErrors parents_done parents_loop
  parents_done:
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Galdrix"
SectionEnd
