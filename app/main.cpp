// Setup.exe: the one application object of the program.
#include "app/QuenxInstallerApp.h"

quenx::CQuenxInstallerApp theApp;
