; The Windows installer: the staged folder into Program Files for every user of the machine, a
; Start-menu shortcut, and an uninstaller in "Programs and Features" that takes away exactly what
; was installed. In Russian. Made by scripts/windows:
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DSTAGE=FOLDER -DOUTFILE=SETUP.exe windows/installer.nsi
; makensis works in the folder of this file: STAGE and OUTFILE are best given as absolute paths.

!ifndef VERSION | STAGE | OUTFILE
  !error "define VERSION, STAGE and OUTFILE (makensis -DVERSION=... -DSTAGE=... -DOUTFILE=...)"
!endif

Unicode true
; A 64-bit installer for a 64-bit program: Program Files and the registry without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!define PRODUCT "Умножение десятичных дробей"
!define PUBLISHER "Разработчики тренажёра «Умножение десятичных дробей»"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Umnozhenie"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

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
InstallDir "$PROGRAMFILES64\Umnozhenie"
; Installing again, say a newer version, goes to where the last one went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define MUI_ICON "../assets/umnozhenie.ico"
!define MUI_UNICON "../assets/umnozhenie.ico"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TITLE "Установка $(^NameDA)"
!define MUI_WELCOMEPAGE_TEXT "Тренажёр «${PRODUCT}» ${VERSION} будет установлен на этот компьютер для всех пользователей и появится в меню «Пуск».$\r$\n$\r$\nНажмите «Далее», чтобы продолжить."
!insertmacro MUI_PAGE_WELCOME
; The GPL asks nobody to accept it in order to install or run the program: the page informs.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Тренажёр — свободная программа: её можно использовать, изучать, копировать и изменять на условиях GNU GPL версии 3 или более поздней. Принимать лицензию для установки не требуется."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Тренажёр будет установлен в эту папку. Чтобы выбрать другую, нажмите «Обзор». Нажмите «Установить», чтобы начать установку."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Установка завершена"
!define MUI_FINISHPAGE_TEXT "Тренажёр «${PRODUCT}» установлен. Он запускается из меню «Пуск».$\r$\n$\r$\nНажмите «Готово», чтобы закрыть программу установки."
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_SUBTEXT "Удаление тренажёра с этого компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Будут удалены файлы тренажёра и его ярлык в меню «Пуск». Файлы, которые появились в папке не при установке, останутся на месте. Нажмите «Удалить», чтобы начать удаление."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_PATCH}.0"
VIFileVersion "${VERSION_MAJOR}.${VERSION_MINOR}.${VERSION_PATCH}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "© 2026 разработчики тренажёра; GPL-3.0-or-later"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка тренажёра «${PRODUCT}»"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"

!macro REQUIRE_ADMIN
  ; Without UAC (or with it turned off) the manifest alone does not make an administrator.
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP|MB_OK "Установить или удалить тренажёр для всех пользователей может только администратор компьютера." /SD IDOK
    SetErrorLevel 740
    Quit
  ${EndIf}
  SetShellVarContext all
  SetRegView 64
!macroend

Function .onInit
  !insertmacro REQUIRE_ADMIN
FunctionEnd

Function un.onInit
  !insertmacro REQUIRE_ADMIN
FunctionEnd

Section
  ClearErrors
  !insertmacro UMN_INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut starts the program in its own folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\umnozhenie.exe" "" "$INSTDIR\umnozhenie.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\umnozhenie.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${UMN_INSTALLED_KB}

  ; A file that could not be written is asked about, or in a silent install skipped: the silent
  ; install then says so in its exit status, for whoever deploys it.
  ${If} ${Errors}
  ${AndIf} ${Silent}
    SetErrorLevel 2
  ${EndIf}
SectionEnd

Section "Uninstall"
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
  ${EndIf}

  ; The shortcut and the entry belong to the copy installed last; an older copy elsewhere leaves them.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Delete "${SHORTCUT}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
