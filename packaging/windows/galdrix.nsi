; The Windows installer: galdrix.exe under Program Files, a Start-menu entry
; and an uninstaller; silent with /S. Built by package.sh with makensis,
; which passes VERSION, EXE, LICENSE, README and OUT.
Unicode true
; 64-bit only: the default 32-bit stub does not run under a 64-bit-only Wine.
Target amd64-unicode
!include "x64.nsh"

Name "Galdrix ${VERSION}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Galdrix"
InstallDirRegKey HKLM "Software\Galdrix" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Galdrix"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LicenseData "${LICENSE}"

Section "Galdrix"
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=galdrix.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\Galdrix.lnk" "$INSTDIR\galdrix.exe"
  WriteRegStr HKLM "Software\Galdrix" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Galdrix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\galdrix.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Galdrix.lnk"
  Delete "$INSTDIR\galdrix.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Galdrix"
SectionEnd
