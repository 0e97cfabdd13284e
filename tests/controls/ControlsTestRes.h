/*
 * Identifiers shared by the test code and the test resource script: dialog templates in the 500s,
 * bitmaps in the 600s, and control ids for each template from 1100, 1200 and 1300.
 */
#pragma once
// Identifiers of the skinned-control tests' resource module (which also holds all of IntallerRes.rc).

#define IDD_TEST_PAGE 500
#define IDD_TEST_RESIZING 501
#define IDD_TEST_DIALOG 502
#define IDD_GALLERY_PAGE 503
#define IDD_TEST_EMPTY 504
#define IDD_TEST_MISSING 599

#define IDB_TEST_QUAD24 600
#define IDB_TEST_QUAD32 601
#define IDB_TEST_QUAD8 602
// The tests use this as an id that loads nothing, so background and bitmap-button loads with it
// fail.
#define IDB_TEST_MISSING 609
// The pictures that the bitmap-button tests bind to the normal, pressed, hover and disabled looks.
#define IDB_TEST_STATE_NORMAL 610
#define IDB_TEST_STATE_PRESSED 611
#define IDB_TEST_STATE_HOVER 612
#define IDB_TEST_STATE_DISABLED 613

// Test page
#define IDC_T_STATIC 1100
#define IDC_T_CHECK 1101
#define IDC_T_RADIO 1102
#define IDC_T_TRACKBAR 1103
#define IDC_T_EDIT 1104
#define IDC_T_DEFAULT 1105
#define IDC_T_PUSH 1106
#define IDC_T_PROGRESS 1107
#define IDC_T_LABEL 1108
#define IDC_T_PATH 1109
#define IDC_T_BITMAP 1110
#define IDC_T_ICONCHECK 1111
#define IDC_T_ROW 1112

// Test dialog of the dialog layer
#define IDC_D_EDIT 1200
#define IDC_D_OWNERDRAW 1201
#define IDC_D_STATIC 1202

// Gallery page
#define IDC_G_TITLE 1300
#define IDC_G_TEXT 1301
#define IDC_G_FOLDER_CAPTION 1302
#define IDC_G_PATH 1303
#define IDC_G_BROWSE 1304
#define IDC_G_AGREE 1305
#define IDC_G_AGREE_TEXT 1306
#define IDC_G_LICENCE 1307
#define IDC_G_REQUIREMENTS 1308
#define IDC_G_COMPONENT1 1309
#define IDC_G_COMPONENT2 1310
#define IDC_G_OPTION1 1311
#define IDC_G_OPTION2 1312
#define IDC_G_PROGRESS 1313
#define IDC_G_BACK 1314
#define IDC_G_NEXT 1315
#define IDC_G_CANCEL 1316
