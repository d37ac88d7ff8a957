// SPDX-License-Identifier: MIT
#include "handler.h"
#include "main.h"
#include "message_box.h"
#include "system_dll.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    RestrictDllSearchToSystemFolder();
    int exitCode = 0;
    app::ReportErrorsOf(ErrorReportOwnedBy(nullptr), [&] {
        TfmMain window(instance);
        window.Show(showCommand);
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (window.PreTranslateMessage(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        exitCode = static_cast<int>(message.wParam);
    });
    return exitCode;
}
