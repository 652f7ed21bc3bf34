; The Windows installer, in Russian, for every Windows from 7 SP1 to 11, 32-bit and 64-bit (the
; program is a 32-bit one): the staged folder, a Start-menu shortcut and an uninstaller in
; "Programs and Features" that takes away exactly what was installed; for every user of the
; machine (an administrator's choice: Program Files, the common Start menu, the machine's entry)
; or only for the one installing it (no rights needed: their own programs folder, Start menu and
; entry). On the command line /ALLUSERS or /CURRENTUSER chooses as the page does; without either,
; an administrator installs for everyone; /DESKTOP adds a shortcut on the desktop of the mode, as
; the page's box does. Installed over an earlier version of the same mode, it upgrades that in its
; folder; an install of another kind (the other mode, or the MSI) makes it refuse, saying how to
; remove that first. Older Windows get a refusal and nothing installed. Made by scripts/windows:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DSTAGE=FOLDER -DOUTFILE=SETUP.exe windows/installer.nsi
; makensis works in the folder of this file: STAGE and OUTFILE are best given as absolute paths.

!ifndef VERSION | STAGE | OUTFILE
  !error "define VERSION, STAGE and OUTFILE (makensis -DVERSION=... -DSTAGE=... -DOUTFILE=...)"
!endif

Unicode true
Target x86-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
; An administrator is asked for the rights at once and may install for everyone; anyone else
; installs for themselves.
RequestExecutionLevel highest

!define PRODUCT "Умножение десятичных дробей"
!define PUBLISHER "Разработчики тренажёра «Умножение десятичных дробей»"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Umnozhenie"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define DESKTOP_SHORTCUT "$DESKTOP\${PRODUCT}.lnk"
; What the MSI (windows/make-msi) leaves to mark its install.
!define MSI_KEY "Software\Umnozhenie\Msi"
; Windows' "another version of this product is already installed".
!define ERROR_PRODUCT_VERSION 1638

; Version information wants four numbers; the project's version has two or three.
!searchparse /noerrors "${VERSION}" "" VERSION_MAJOR "." VERSION_MINOR "." VERSION_PATCH
!ifndef VERSION_MINOR
  !define VERSION_MINOR 0
!endif
!ifndef VERSION_PATCH
  !define VERSION_PATCH 0
!endif

; What goes into the install folder, listed from the staged folder at build time.
!tempfile FILES
!system './installer-files "${STAGE}" >"${FILES}"' = 0
!include "${FILES}"
!delfile "${FILES}"
!undef FILES

; The language file's texts name the program after a noun ("Установка …", "Удаление …"), so the
; name is in the genitive; the few texts that want another case are given in full below.
Name "тренажёра «${PRODUCT}»"
OutFile "${OUTFILE}"
; The folder follows the install mode (.onInit, the mode page) unless /D= names one.
!define FOLDER "Umnozhenie"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "nsDialogs.nsh"
!include "WinVer.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "../assets/umnozhenie.ico"
!define MUI_UNICON "../assets/umnozhenie.ico"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TITLE "Установка $(^NameDA)"
!define MUI_WELCOMEPAGE_TEXT "Тренажёр «${PRODUCT}» ${VERSION} будет установлен на этот компьютер и появится в меню «Пуск».$\r$\n$\r$\nНажмите «Далее», чтобы продолжить."
!insertmacro MUI_PAGE_WELCOME
; The GPL asks nobody to accept it in order to install or run the program: the page informs.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Тренажёр — свободная программа: её можно использовать, изучать, копировать и изменять на условиях GNU GPL версии 3 или более поздней. Принимать лицензию для установки не требуется."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
; Modern UI gives its pages the caption " ", which the window's title would end with.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
Page custom ModePage ModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!define MUI_DIRECTORYPAGE_TEXT_TOP "Тренажёр будет установлен в эту папку. Чтобы выбрать другую, нажмите «Обзор». Нажмите «Установить», чтобы начать установку."
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_INSTFILES
SubCaption 4 ": завершено"
!define MUI_FINISHPAGE_TITLE "Установка завершена"
!define MUI_FINISHPAGE_TEXT "Тренажёр «${PRODUCT}» установлен. Он запускается из меню «Пуск».$\r$\n$\r$\nНажмите «Готово», чтобы закрыть программу установки."
; Started from here, the trainer runs as the one who installed it: only in the mode for them.
!define MUI_FINISHPAGE_RUN "$INSTDIR\umnozhenie.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить тренажёр"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_SUBTEXT "Удаление тренажёра с этого компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Будут удалены файлы тренажёра и его ярлык в меню «Пуск». Файлы, которые появились в папке не при установке, останутся на месте. Нажмите «Удалить», чтобы начать удаление."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.SetTitle
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.SetTitle
!insertmacro MUI_UNPAGE_INSTFILES
UninstallSubCaption 2 ": завершено"

!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_PATCH}.0"
VIFileVersion "${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_PATCH}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "© 2026 разработчики тренажёра; GPL-3.0-or-later"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка тренажёра «${PRODUCT}»"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"

Var Mode ; "all" or "me"
Var FolderGiven ; 1 when /D= named the folder
Var AllUsersButton
Var CurrentUserButton
Var DesktopShortcut ; 1 for a shortcut on the desktop
Var DesktopBox
Var ModeFolder ; the mode's own folder, DefaultFolder's

; The mode's Start menu and registry root (SHCTX).
!macro SET_MODE MODE
  StrCpy $Mode ${MODE}
  ${If} $Mode == all
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

; The folder of the mode: where an earlier version of it is, else its programs folder.
Function DefaultFolder
  StrCpy $0 ""
  ${If} $Mode == all
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ; The earlier 64-bit build wrote its entry to the 64-bit registry.
    ${If} $0 == ""
    ${AndIf} ${RunningX64}
      SetRegView 64
      ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
      SetRegView 32
    ${EndIf}
    ${If} $0 == ""
      StrCpy $0 "$PROGRAMFILES\${FOLDER}"
    ${EndIf}
  ${Else}
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == ""
      ; The user's own programs folder (FOLDERID_UserProgramFiles).
      GetKnownFolderPath $0 {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}
      ${If} $0 == ""
        StrCpy $0 "$LOCALAPPDATA\Programs"
      ${EndIf}
      StrCpy $0 "$0\${FOLDER}"
    ${EndIf}
  ${EndIf}
  StrCpy $ModeFolder $0
  ${If} $FolderGiven != 1
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; The install of another kind than the mode's, as $0: the message that names it and says how to
; remove it, or "" when there is none.
Function OtherKind
  StrCpy $0 ""
  ClearErrors
  ReadRegDWORD $1 HKLM "${MSI_KEY}" "menu"
  ${IfNot} ${Errors}
    StrCpy $0 "Тренажёр уже установлен для всех пользователей из пакета MSI. Удалите его в «Программах и компонентах» (или командой msiexec /x) и запустите установку снова."
    Return
  ${EndIf}
  ${If} $Mode == all
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $1 != ""
      StrCpy $0 "Тренажёр уже установлен только для вас, в папку «$1». Удалите его в «Программах и компонентах» и запустите установку снова."
    ${EndIf}
  ${Else}
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $1 == ""
    ${AndIf} ${RunningX64}
      SetRegView 64
      ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
      SetRegView 32
    ${EndIf}
    ${If} $1 != ""
      StrCpy $0 "Тренажёр уже установлен для всех пользователей, в папку «$1». Удалить его может администратор в «Программах и компонентах»; затем запустите установку снова."
    ${EndIf}
  ${EndIf}
FunctionEnd

!macro REFUSE_ALL_USERS
  MessageBox MB_ICONSTOP|MB_OK "Установить или удалить тренажёр для всех пользователей может только администратор компьютера." /SD IDOK
  SetErrorLevel 740
  Quit
!macroend

Function .onInit
  ; Qt 5 and this program need Windows 7 with Service Pack 1 at least.
  StrCpy $0 new
  ${IfNot} ${AtLeastWin7}
    StrCpy $0 old
  ${ElseIf} ${IsWin7}
  ${AndIfNot} ${AtLeastServicePack} 1
    StrCpy $0 old
  ${EndIf}
  ${If} $0 == old
    MessageBox MB_ICONSTOP|MB_OK "Тренажёр работает в Windows 7 с пакетом обновления 1 (SP1) и в более новых версиях Windows. На этом компьютере Windows старее, поэтому установить тренажёр нельзя." /SD IDOK
    SetErrorLevel 1150 ; ERROR_OLD_WIN_VERSION
    Quit
  ${EndIf}
  SetRegView 32
  StrCpy $FolderGiven 0
  ${If} $INSTDIR != ""
    StrCpy $FolderGiven 1
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/ALLUSERS" $2
  ${IfNot} ${Errors}
    ${If} $0 != "Admin"
      !insertmacro REFUSE_ALL_USERS
    ${EndIf}
    !insertmacro SET_MODE all
  ${Else}
    ClearErrors
    ${GetOptions} $1 "/CURRENTUSER" $2
    ${IfNot} ${Errors}
    ${OrIf} $0 != "Admin"
      !insertmacro SET_MODE me
    ${Else}
      !insertmacro SET_MODE all
    ${EndIf}
  ${EndIf}
  StrCpy $DesktopShortcut 0
  ClearErrors
  ${GetOptions} $1 "/DESKTOP" $2
  ${IfNot} ${Errors}
    StrCpy $DesktopShortcut 1
  ${EndIf}
  Call DefaultFolder
  ; Without the pages the mode is settled now; with them, when the mode page is left.
  ${If} ${Silent}
    Call OtherKind
    ${If} $0 != ""
      MessageBox MB_ICONSTOP|MB_OK $0 /SD IDOK
      SetErrorLevel ${ERROR_PRODUCT_VERSION}
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function ModePage
  !insertmacro MUI_HEADER_TEXT "Для кого установить тренажёр" "Выберите, кто сможет запускать тренажёр на этом компьютере."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "для всех пользователей"
  Pop $AllUsersButton
  ${NSD_CreateLabel} 12u 24u -12u 20u "В папку «Program Files», в меню «Пуск» каждого пользователя. Нужны права администратора."
  Pop $0
  ${NSD_CreateRadioButton} 0 52u 100% 12u "только для меня"
  Pop $CurrentUserButton
  ${NSD_CreateLabel} 12u 66u -12u 20u "В вашу собственную папку программ, в ваше меню «Пуск». Права администратора не нужны."
  Pop $0
  ${NSD_CreateCheckbox} 0 96u 100% 12u "ярлык на рабочем столе"
  Pop $DesktopBox
  ${If} $DesktopShortcut == 1
    ${NSD_Check} $DesktopBox
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    EnableWindow $AllUsersButton 0
  ${EndIf}
  ${If} $Mode == all
    ${NSD_Check} $AllUsersButton
  ${Else}
    ${NSD_Check} $CurrentUserButton
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $AllUsersButton $0
  ${If} $0 == ${BST_CHECKED}
    !insertmacro SET_MODE all
  ${Else}
    !insertmacro SET_MODE me
  ${EndIf}
  ${NSD_GetState} $DesktopBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $DesktopShortcut 1
  ${Else}
    StrCpy $DesktopShortcut 0
  ${EndIf}
  Call OtherKind
  ${If} $0 != ""
    MessageBox MB_ICONSTOP|MB_OK $0
    Abort
  ${EndIf}
  Call DefaultFolder
FunctionEnd

Function FinishPageShow
  Call SetTitle
  ${If} $Mode == all
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

Function SetTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^SetupCaption)"
FunctionEnd

Function un.SetTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:$(^UninstallCaption)"
FunctionEnd

; The uninstaller serves the mode its entry is in: the user's own, or else the machine's.
Function un.onInit
  SetRegView 32
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    !insertmacro SET_MODE me
  ${Else}
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "Admin"
      !insertmacro REFUSE_ALL_USERS
    ${EndIf}
    !insertmacro SET_MODE all
  ${EndIf}
FunctionEnd

; Whether the entry of an earlier version, in the 32-bit registry or (the earlier 64-bit build's)
; the 64-bit one, names the install folder.
Function EarlierHere
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != $INSTDIR
  ${AndIf} ${RunningX64}
    SetRegView 64
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    SetRegView 32
  ${EndIf}
FunctionEnd

Section
  ; An earlier version in this folder goes first, by its own uninstaller, so that nothing of it
  ; stays behind; not while it runs, or its files would go at the next restart, the new ones too.
  Call EarlierHere
  ${If} $0 == $INSTDIR
  ${AndIf} ${FileExists} "$INSTDIR\uninstall.exe"
    ${Do}
      ClearErrors
      FileOpen $1 "$INSTDIR\umnozhenie.exe" a
      ${IfNot} ${Errors}
        FileClose $1
        ${Break}
      ${ElseIfNot} ${FileExists} "$INSTDIR\umnozhenie.exe"
        ${Break}
      ${EndIf}
      MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "Тренажёр сейчас запущен. Закройте его и нажмите «Повтор»." /SD IDCANCEL IDRETRY retry
      SetErrorLevel 5 ; ERROR_ACCESS_DENIED
      Quit
      retry:
    ${Loop}
    ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR' $1
    Delete "$INSTDIR\uninstall.exe"
  ${EndIf}

  ; The folders above a folder other than the mode's own that this install makes: the uppermost
  ; of them goes into the entry, for the uninstaller to take away again once empty.
  StrCpy $3 ""
  ${If} $INSTDIR != $ModeFolder
    StrCpy $2 $INSTDIR
    ${Do}
      ${GetParent} $2 $2
      ${If} $2 == ""
      ${OrIf} ${FileExists} "$2\*.*"
        ${Break}
      ${EndIf}
      StrCpy $3 $2
    ${Loop}
  ${EndIf}

  ClearErrors
  !insertmacro UMN_INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcuts start the program in its own folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\umnozhenie.exe" "" "$INSTDIR\umnozhenie.exe" 0
  ${If} $DesktopShortcut == 1
    CreateShortcut "${DESKTOP_SHORTCUT}" "$INSTDIR\umnozhenie.exe" "" "$INSTDIR\umnozhenie.exe" 0
  ${EndIf}

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\umnozhenie.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${UMN_INSTALLED_KB}
  ${If} $3 != ""
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "MadeFolder" $3
  ${EndIf}

  ; A file that could not be written is asked about, or in a silent install skipped: the silent
  ; install then says so in its exit status, for whoever deploys it.
  ${If} ${Errors}
  ${AndIf} ${Silent}
    SetErrorLevel 2
  ${EndIf}
SectionEnd

Section "Uninstall"
  ; The entry is this copy's when it names its folder.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $1 ""
  ${If} $0 == $INSTDIR
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "MadeFolder"
  ${EndIf}
  !insertmacro UMN_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  ; Only empty folders go: someone may have installed into a folder of other files.
  ${If} ${RebootFlag}
    !insertmacro UMN_REMOVE_FOLDERS /REBOOTOK
    RMDir /REBOOTOK "$INSTDIR"
    MessageBox MB_ICONINFORMATION|MB_OK "Тренажёр сейчас запущен, поэтому часть его файлов будет удалена при следующей перезагрузке компьютера." /SD IDOK
  ${Else}
    !insertmacro UMN_REMOVE_FOLDERS ""
    RMDir "$INSTDIR"
    ; The folders the install made above its own, up to the uppermost, while empty.
    ${If} $1 != ""
      StrCpy $2 $INSTDIR
      ${Do}
        ${GetParent} $2 $2
        ${If} $2 == ""
          ${Break}
        ${EndIf}
        RMDir $2
        ${If} $2 == $1
          ${Break}
        ${EndIf}
      ${Loop}
    ${EndIf}
  ${EndIf}

  ; The shortcuts and the entry belong to the copy installed last; an older copy elsewhere leaves them.
  ${If} $0 == $INSTDIR
    Delete "${SHORTCUT}"
    Delete "${DESKTOP_SHORTCUT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
