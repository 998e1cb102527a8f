; The Gavelry installer: the package's files in a folder of the user's own, Start-menu shortcuts
; that start there, and an uninstaller. packaging/make.sh compiles it with VERSION, FILES (the
; install and uninstall lines of the staged package's files, the catalog's source and stamp, the
; longest name) and OUTFILE.
; Neither setup nor the uninstaller ever says it is done while a file it should have written or
; removed is left: each refusal and failure ends with a message and an exit status of its own.
;   2  the folder is refused (an existing file, a drive's root, a path too long for Windows)
;   3  Gavelry's programs run from the folder (nothing was changed)
;   4  a file could not be written or removed (what was left is named)
Unicode true
SetCompressor /SOLID lzma
!include "LogicLib.nsh"
; lotpage writes temp.htm into its working folder, the install folder: so the folder must be the
; user's own, and the installer needs no administrator rights. CSIDL_LOCAL_APPDATA is there from
; Windows 2000 on (on XP: Local Settings\Application Data of the user's profile).
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Gavelry"
; The folder of the last install is proposed again (and taken by /S without /D=).
!define APP_KEY "Software\Gavelry"
InstallDirRegKey HKCU "${APP_KEY}" "InstallDir"
; A drive's root is refused by our own check, with a message, not silently swapped for the default.
AllowRootDirInstall true
Name "Gavelry ${VERSION}"
OutFile "${OUTFILE}"
Caption "Gavelry ${VERSION} Setup"
BrandingText "Gavelry ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gavelry"
!define MENU "$SMPROGRAMS\Gavelry"
; Where this version's catalog goes when the folder's catalog.db is one the user changed.
!define CATALOG_BESIDE "catalog-shipped.db"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Gavelry"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Gavelry ${VERSION} Setup"
VIAddVersionKey "CompanyName" "Gavelry"
VIAddVersionKey "LegalCopyright" ""

!include "${FILES}"

; The longest full path Windows opens is 259 characters, and CreateDirectory takes at most 247:
; the folder leaves room for the longest name put into it (the package's, or one of ours:
; catalog-shipped.db and catalog.db-journal have 18 characters).
!define OWN_LONGEST 18
!if ${LONGEST_NAME} > ${OWN_LONGEST}
  !define /math MAX_FOLDER 258 - ${LONGEST_NAME}
!else
  !define /math MAX_FOLDER 258 - ${OWN_LONGEST}
!endif
!if ${MAX_FOLDER} > 247
  !undef MAX_FOLDER
  !define MAX_FOLDER 247
!endif

Page directory "" "" DirectoryLeave
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var Left  ; what could not be written or removed, one name a line

; $0: a folder as given. Out: $0 without a trailing "\", $1 "" when it can take Gavelry, else the
; reason.
Function CheckFolder
  StrCpy $1 ""
  ${Do}
    StrCpy $3 $0 1 -1
    ${IfThen} $3 != "\" ${|} ${ExitDo} ${|}
    StrCpy $0 $0 -1
  ${Loop}
  ${If} $0 == ""
    StrCpy $1 "no folder was given"
    Return
  ${EndIf}
  StrLen $3 $0
  ${If} $3 > ${MAX_FOLDER}
    StrCpy $1 "the path has $3 characters, more than Windows can hold with Gavelry's files in it (at most ${MAX_FOLDER})"
    Return
  ${EndIf}
  ; A drive's root ("X:" once the "\" is gone) or a network share's ("\\server\share").
  StrCpy $3 $0 1 1
  StrCpy $4 $0 1 2
  StrCpy $5 $0 2
  ${If} $3 == ":"
  ${AndIf} $4 == ""
    StrCpy $1 "it is the root of a drive; give a folder of its own"
    Return
  ${ElseIf} $5 == "\\"
    StrCpy $4 0  ; separators after the leading two
    StrCpy $5 2
    ${Do}
      StrCpy $3 $0 1 $5
      ${IfThen} $3 == "" ${|} ${ExitDo} ${|}
      ${IfThen} $3 == "\" ${|} IntOp $4 $4 + 1 ${|}
      IntOp $5 $5 + 1
    ${Loop}
    ${If} $4 < 2
      StrCpy $1 "it is the root of a network share; give a folder of its own"
      Return
    ${EndIf}
  ${ElseIf} $3 != ":"
  ${OrIf} $4 != "\"
    StrCpy $1 "it is not a full path (such as C:\Gavelry)"
    Return
  ${EndIf}
  ${If} ${FileExists} "$0\*.*"
    Return
  ${EndIf}
  ${If} ${FileExists} "$0"
    StrCpy $1 "it is a file, not a folder"
  ${EndIf}
FunctionEnd

Function .onInit
  SetShellVarContext current
  ; NSIS keeps /D= out of $CMDLINE and, for a folder it finds unfit (a file), silently takes the
  ; default instead: the folder as typed is what follows $CMDLINE in the process's command line.
  System::Call 'kernel32::GetCommandLineW() w .r0'
  StrLen $1 $CMDLINE
  StrCpy $2 $0 4 $1
  ${If} $2 == " /D="
    IntOp $1 $1 + 4
    StrCpy $0 $0 "" $1
    StrCpy $6 $0
    Call CheckFolder
    ${If} $1 != ""
      MessageBox MB_ICONSTOP "Gavelry cannot be installed into $6: $1." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function DirectoryLeave
  StrCpy $0 $INSTDIR
  StrCpy $6 $0
  Call CheckFolder
  ${If} $1 != ""
    MessageBox MB_ICONEXCLAMATION "Gavelry cannot be installed into $6: $1.$\r$\nChoose another folder." /SD IDOK
    Abort
  ${EndIf}
  StrCpy $INSTDIR $0
FunctionEnd

; A running program's file cannot be opened for writing (Windows, and Wine, refuse it while the
; program is mapped): $R0 gets " NAME.exe" for each of Gavelry's programs running from the folder.
!macro CheckProgram NAME
  ${If} ${FileExists} "$INSTDIR\${NAME}.exe"
    ClearErrors
    FileOpen $R1 "$INSTDIR\${NAME}.exe" a
    ${If} ${Errors}
      StrCpy $R0 "$R0 ${NAME}.exe"
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend

; Setup and the uninstaller alike, before they touch a file: until none of the programs runs from
; the folder, ask the user to close them (Retry) or stop (Cancel, and /S): exit 3, nothing changed.
!macro CloseProgramsFunction UN
Function ${UN}ClosePrograms
  ${Do}
    StrCpy $R0 ""
    !insertmacro CheckProgram lotsite
    !insertmacro CheckProgram lotscope
    !insertmacro CheckProgram lotpage
    !insertmacro CheckProgram lotquery
    ${IfThen} $R0 == "" ${|} ${ExitDo} ${|}
    DetailPrint "Running from $INSTDIR:$R0"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Gavelry's programs are running from $INSTDIR:$R0.$\r$\nClose them, then press Retry." /SD IDCANCEL IDRETRY again
    SetErrorLevel 3
    Abort "Nothing was changed: close$R0 and try again."
    again:
  ${Loop}
FunctionEnd
!macroend
!insertmacro CloseProgramsFunction ""
!insertmacro CloseProgramsFunction "un."

; $R5: a catalog's path. $R3: its size and time of last writing ("" when there is none): what
; tells the shipped catalog from one the user imported into, without reading 44 MB.
!macro CatalogStampFunction UN
Function ${UN}CatalogStamp
  StrCpy $R3 ""
  ClearErrors
  FileOpen $R6 $R5 r
  ${IfThen} ${Errors} ${|} Return ${|}
  FileSeek $R6 0 END $R7
  FileClose $R6
  GetFileTime $R5 $R8 $R9
  StrCpy $R3 "$R7 $R8 $R9"
FunctionEnd
!macroend
!insertmacro CatalogStampFunction ""
!insertmacro CatalogStampFunction "un."

; Whether the folder's catalog.db is a shipped one (this version's, or the one the last install
; recorded) or missing: $R2 "shipped", "missing" or "changed".
!macro CatalogStateFunction UN
Function ${UN}CatalogState
  StrCpy $R5 "$INSTDIR\catalog.db"
  Call ${UN}CatalogStamp
  ReadRegStr $R4 HKCU "${APP_KEY}" "CatalogStamp"
  ${If} $R3 == ""
    StrCpy $R2 "missing"
  ${ElseIf} $R3 == "${CATALOG_STAMP}"
  ${OrIf} $R3 == $R4
    StrCpy $R2 "shipped"
  ${Else}
    StrCpy $R2 "changed"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro CatalogStateFunction ""
!insertmacro CatalogStateFunction "un."

; One file of the package written (NAME: its path in the folder), or named in $Left (SetOverwrite
; try: no Abort/Retry/Ignore box, the error flag instead).
!macro InstallFile SOURCE NAME
  ClearErrors
  File "/oname=$INSTDIR\${NAME}" "${SOURCE}"
  ${If} ${Errors}
    DetailPrint "Could not write $INSTDIR\${NAME}"
    StrCpy $Left "$Left$\r$\n  ${NAME}"
  ${EndIf}
!macroend

; One file removed, or named in $Left.
!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    DetailPrint "Could not remove $INSTDIR\${NAME}"
    StrCpy $Left "$Left$\r$\n  ${NAME}"
  ${EndIf}
!macroend

!macro FailIfLeft WHAT
  ${If} $Left != ""
    MessageBox MB_ICONSTOP "${WHAT}:$Left" /SD IDOK
    SetErrorLevel 4
    Abort "${WHAT}."
  ${EndIf}
!macroend

Section "Gavelry"
  StrCpy $0 $INSTDIR
  StrCpy $6 $0
  Call CheckFolder
  ${If} $1 != ""
    SetErrorLevel 2
    Abort "Gavelry cannot be installed into $6: $1."
  ${EndIf}
  Call ClosePrograms
  StrCpy $Left ""
  SetOverwrite try
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
    StrCpy $Left "$\r$\n  $INSTDIR"
  ${EndIf}
  !insertmacro FailIfLeft "Setup could not make the folder"
  !insertmacro InstallFiles
  ; The catalog: this version's, unless the folder holds one the user changed, which stays.
  Call CatalogState
  SetOutPath "$INSTDIR"
  ${If} $R2 == "changed"
    !insertmacro InstallFile "${CATALOG_SOURCE}" "${CATALOG_BESIDE}"
    DetailPrint "catalog.db was changed since it was installed: it stays as it is; this version's catalog is ${CATALOG_BESIDE} beside it"
  ${Else}
    !insertmacro InstallFile "${CATALOG_SOURCE}" "catalog.db"
    StrCpy $R5 "$INSTDIR\catalog.db"
    Call CatalogStamp
    WriteRegStr HKCU "${APP_KEY}" "CatalogStamp" $R3
  ${EndIf}
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${IfThen} ${Errors} ${|} StrCpy $Left "$Left$\r$\n  uninstall.exe" ${|}
  !insertmacro FailIfLeft "Setup could not write these files into $INSTDIR (close what uses them and run setup again)"
  ; A shortcut's working folder is the output path when it is made: the install folder, where the
  ; programs find "category", the help pages and catalog.db.
  ClearErrors
  CreateDirectory "${MENU}"
  CreateShortcut "${MENU}\lotscope.lnk" "$INSTDIR\lotscope.exe" "" "" "" SW_SHOWNORMAL "" "Gavelry's dialog program"
  CreateShortcut "${MENU}\lotpage.lnk" "$INSTDIR\lotpage.exe" "" "" "" SW_SHOWNORMAL "" "Gavelry's window program"
  ; The site in a command prompt that stays open: its lines stay readable when it cannot start
  ; (port 80 taken) or after Ctrl-C, and lotquery can be typed there.
  CreateShortcut "${MENU}\Gavelry site.lnk" "$SYSDIR\cmd.exe" "/k lotsite.exe serve" "$INSTDIR\lotsite.exe" 0 SW_SHOWNORMAL "" "The auction site on this machine"
  CreateShortcut "${MENU}\Gavelry help.lnk" "$INSTDIR\help.htm" "" "" "" SW_SHOWNORMAL "" "Gavelry's help page"
  ${If} ${Errors}
    StrCpy $Left "$Left$\r$\n  the shortcuts in ${MENU}"
  ${EndIf}
  WriteRegStr HKCU "${APP_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Gavelry ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Gavelry"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lotscope.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE}  ; in KB, as the list wants it
  ${IfThen} ${Errors} ${|} StrCpy $Left "$Left$\r$\n  the entries in the registry" ${|}
  !insertmacro FailIfLeft "Setup could not finish"
SectionEnd

; Only what the installer put there, and what the programs write beside it (lotpage's temp.htm,
; the site's SQLite files beside the catalog): a folder that then still holds files of the user's
; own stays, and so does a catalog.db the user changed. Should a file stay that had to go, the
; uninstaller keeps itself and its entry, so that it can be run again.
Section "Uninstall"
  Call un.ClosePrograms
  StrCpy $Left ""
  !insertmacro UninstallFiles
  !insertmacro RemoveFile "${CATALOG_BESIDE}"
  !insertmacro RemoveFile "temp.htm"
  Call un.CatalogState
  ${If} $R2 == "changed"
    DetailPrint "catalog.db was changed since it was installed: it stays in $INSTDIR"
  ${Else}
    !insertmacro RemoveFile "catalog.db"
    !insertmacro RemoveFile "catalog.db-wal"
    !insertmacro RemoveFile "catalog.db-shm"
    !insertmacro RemoveFile "catalog.db-journal"
  ${EndIf}
  !insertmacro FailIfLeft "These files could not be removed from $INSTDIR (close what uses them and uninstall again)"
  !insertmacro RemoveFile "uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${MENU}\lotscope.lnk"
  Delete "${MENU}\lotpage.lnk"
  Delete "${MENU}\Gavelry site.lnk"
  Delete "${MENU}\Gavelry help.lnk"
  RMDir "${MENU}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${APP_KEY}"
SectionEnd
