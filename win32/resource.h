// SPDX-License-Identifier: MIT
#pragma once

// Shared by main.rc and the code; plain defines, as the resource compiler reads this file too.
#define IDI_TUBOLIN 1
#define IDA_MAIN 1
#define IDM_ABOUT 40001
#define IDM_QUIT 40002
