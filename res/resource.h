#pragma once
// Identifiers of the resource module. The numbers are fixed: translated modules use the same ones.

#define IDI_SETUP 128

#define IDD_UNINSTALL_PROGRESS 115
#define IDC_UNINSTALL_TEXT 1001
#define IDC_UNINSTALL_PROGRESS 1002
