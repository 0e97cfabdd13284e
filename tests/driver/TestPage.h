#pragma once
// Identifiers of the UI driver's test pages. The control ids are those the driver tells the setup's
// pages by; the rest of each page is made up for the tests.
#define IDD_TP_WELCOME 100
#define IDD_TP_LICENCE 101

#define IDC_TP_BACK 1000
#define IDC_TP_NEXT 1001
#define IDC_TP_AGREE_CHOICE 1003
#define IDC_TP_INSTALL 1018
#define IDC_TP_DISABLED 1019
#define IDC_TP_EDIT 1023
#define IDC_TP_AGREE 1037
#define IDC_TP_LICENCE_LINK 1038
#define IDC_TP_PROGRESS 1050

// Exit codes: which way the user left.
#define TP_EXIT_INSTALLED 18
#define TP_EXIT_NEXT 1
#define TP_EXIT_CANCELLED 2
