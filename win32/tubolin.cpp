// SPDX-License-Identifier: MIT
#include "main.h"
#include "system_dll.h"

#include <windows.h>

// Restricts the DLL search before RunProgram can load anything; RunProgram's result becomes the
// exit code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    RestrictDllSearchToSystemFolder();
    return RunProgram(instance, showCommand);
}
