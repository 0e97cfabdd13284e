#pragma once
// Identifiers of the resource module. The numbers are fixed: translated modules use the same ones.

#define IDI_SETUP 128

// Texts of the templates that no code addresses
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDD_UNINSTALL_PROGRESS 115
#define IDC_UNINSTALL_TEXT 1001
#define IDC_UNINSTALL_PROGRESS 1002

// Check-box and radio-button icons of the skinned buttons
#define IDI_CHECK_ON 131
#define IDI_CHECK_OFF 132
#define IDI_RADIO_OFF 137
#define IDI_RADIO_ON 138

// Page pictures, the progress bar's empty track and the bitmap buttons' pictures
#define IDB_WELCOME 129
#define IDB_PAGE 139
#define IDB_FINISH_MAINTENANCE 140
#define IDB_SLIDE1 141
#define IDB_SLIDE2 142
#define IDB_SLIDE3 143
#define IDB_SLIDE4 144
#define IDB_SLIDE5 145
#define IDB_SLIDE6 146
#define IDB_CUSTOMIZE_NORMAL 150
#define IDB_CUSTOMIZE_PRESSED 151
#define IDB_CUSTOMIZE_HOVER 152
#define IDB_INSTALL_NORMAL 153
#define IDB_INSTALL_PRESSED 154
#define IDB_INSTALL_HOVER 155
#define IDB_INSTALL_DISABLED 156
#define IDB_BROWSE_NORMAL 157
#define IDB_BROWSE_PRESSED 158
#define IDB_BROWSE_HOVER 159
#define IDB_CANCEL_DARK_NORMAL 160
#define IDB_CANCEL_DARK_PRESSED 161
#define IDB_CANCEL_DARK_HOVER 162
#define IDB_BACK_NORMAL 163
#define IDB_BACK_PRESSED 164
#define IDB_BACK_HOVER 165
#define IDB_BACK_DISABLED 166
#define IDB_NEXT_NORMAL 167
#define IDB_NEXT_PRESSED 168
#define IDB_NEXT_HOVER 169
#define IDB_NEXT_DISABLED 170
#define IDB_CANCEL_NORMAL 171
#define IDB_CANCEL_PRESSED 172
#define IDB_CANCEL_HOVER 173
#define IDB_FINISH_NORMAL 174
#define IDB_FINISH_PRESSED 175
#define IDB_FINISH_HOVER 176
#define IDB_MAINTENANCE 185
#define IDB_PROGRESS_TRACK 186
#define IDB_FINISH_DEFAULT 187
#define IDB_FINISH_CLASSIC 188
#define IDB_SLIDE7 189
#define IDB_SLIDE8 190

// Web information dialog: one page in the platform's web browser control.
#define IDD_INFO_IMPORT 2100
#define IDC_INFO_BROWSER 2101

// Wizard pages. Every page is a 400 x 246 dialog-unit template whose client area the page picture fills
// (tools/artwork.py draws the pictures for that size); the page code binds the controls below by id.
#define IDD_WELCOME_PAGE 102
#define IDD_LICENSE_PAGE 103
#define IDD_FEATURE_PAGE 105
#define IDD_MAINTENANCE_PAGE 108
#define IDD_ERROR_PAGE 109
#define IDD_FINISH_PAGE 110
#define IDD_PROGRESS_PAGE 111

// The system-requirements window: a browser over the client area shows one HTML page of this module.
#define IDD_REQUIREMENTS 112
#define IDR_HTML_BLANK 113

// Controls of the pages (one number, one meaning, on every page that has it)
#define IDC_PAGE_BACK 1000
#define IDC_PAGE_NEXT 1001
#define IDC_LICENSE_TEXT 1002
#define IDC_LICENSE_ACCEPT 1003
#define IDC_LICENSE_DECLINE 1004
#define IDC_MAINT_REMOVE 1007
#define IDC_MAINT_MODIFY 1011
#define IDC_MAINT_REPAIR 1012
#define IDC_INSTALL_PROGRESS 1013
#define IDC_WORKSPACE_DEFAULT 1014
#define IDC_WORKSPACE_CLASSIC 1015
#define IDC_WELCOME_CUSTOMIZE 1017
#define IDC_WELCOME_INSTALL 1018
#define IDC_WELCOME_SHADE 1019
#define IDC_REQUIREMENTS_LINK 1020
#define IDC_WELCOME_FOLDER_EDIT 1023
#define IDC_WELCOME_BROWSE 1024
#define IDC_FEATURE_FOLDER_EDIT 1025
#define IDC_FEATURE_BROWSE 1026
#define IDC_FEATURE_FOLDER_CAPTION 1027
#define IDC_PAGE_SUBTITLE 1031
#define IDC_PAGE_TEXT 1032
#define IDC_PAGE_TEXT2 1033
#define IDC_COMPONENT_CHECK_CELL 1034
#define IDC_COMPONENT_TEXT_CELL 1035
#define IDC_COMPONENT_NEXT_CELL 1036
#define IDC_AGREE_CHECK 1037
#define IDC_LICENSE_LINK 1038
#define IDC_PAGE_NOTE 1039
#define IDC_WELCOME_PATH 1040
#define IDC_FEATURE_PATH 1041
#define IDC_AGREE_TEXT 1042
#define IDC_LICENSE_COVER 1043
