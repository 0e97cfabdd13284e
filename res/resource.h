#pragma once
// Identifiers of the resource module. The numbers are fixed: translated modules use the same ones.

#define IDI_SETUP 128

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
