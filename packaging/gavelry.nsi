; The Gavelry installer: the package's files in a folder of the user's own, Start-menu shortcuts
; that start there, and an uninstaller. packaging/make.sh compiles it with VERSION, FILES (the
; install and uninstall lines of the staged package's files) and OUTFILE.
Unicode true
SetCompressor /SOLID lzma
; lotpage writes temp.htm into its working folder, the install folder: so the folder must be the
; user's own, and the installer needs no administrator rights. CSIDL_LOCAL_APPDATA is there from
; Windows 2000 on (on XP: Local Settings\Application Data of the user's profile).
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Gavelry"
Name "Gavelry ${VERSION}"
OutFile "${OUTFILE}"
Caption "Gavelry ${VERSION} Setup"
BrandingText "Gavelry ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gavelry"
!define MENU "$SMPROGRAMS\Gavelry"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Gavelry"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Gavelry ${VERSION} Setup"
VIAddVersionKey "LegalCopyright" ""

!include "${FILES}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Gavelry"
  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; A shortcut's working folder is the output path when it is made: the install folder, where the
  ; programs find "category", the help pages and catalog.db.
  CreateDirectory "${MENU}"
  CreateShortcut "${MENU}\lotscope.lnk" "$INSTDIR\lotscope.exe" "" "" "" SW_SHOWNORMAL "" "Gavelry's dialog program"
  CreateShortcut "${MENU}\lotpage.lnk" "$INSTDIR\lotpage.exe" "" "" "" SW_SHOWNORMAL "" "Gavelry's window program"
  ; The site in a command prompt that stays open: its lines stay readable when it cannot start
  ; (port 80 taken) or after Ctrl-C, and lotquery can be typed there.
  CreateShortcut "${MENU}\Gavelry site.lnk" "$SYSDIR\cmd.exe" "/k lotsite.exe serve" "$INSTDIR\lotsite.exe" 0 SW_SHOWNORMAL "" "The auction site on this machine"
  CreateShortcut "${MENU}\Gavelry help.lnk" "$INSTDIR\help.htm" "" "" "" SW_SHOWNORMAL "" "Gavelry's help page"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Gavelry ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there, and what the programs write beside it (lotpage's temp.htm,
; the site's SQLite files beside the catalog): a folder that then still holds files of the user's
; own stays.
Section "Uninstall"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\temp.htm"
  Delete "$INSTDIR\catalog.db-wal"
  Delete "$INSTDIR\catalog.db-shm"
  Delete "$INSTDIR\catalog.db-journal"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${MENU}\lotscope.lnk"
  Delete "${MENU}\lotpage.lnk"
  Delete "${MENU}\Gavelry site.lnk"
  Delete "${MENU}\Gavelry help.lnk"
  RMDir "${MENU}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
