# SPDX-License-Identifier: MIT
"""The page as a blind user hears it in a browser with a Russian interface: Orca 43 listens over
AT-SPI while the keys a user presses reach the page, on a real X display (a headless browser
gives Orca nothing). Each step asserts what Orca said, as tests/screen-reader/qt_window_test.py
does for the Linux window.

Usage: page_test.py firefox|chromium PAGE
"""

import os
import pathlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import OrcaSession  # noqa: E402
from steps import RESULT_FIELD_STEPS, RESULTS, Step, run_steps  # noqa: E402

STEPS = [
    Step('start: the page is read', [], says=['метры -> кг']),
    Step('57, Tab: the wall', ['Tab'], typed='57', says=['Стенка, мм']),
    Step('3.5, Tab: the length and its hint', ['Tab'], typed='3.5',
         says=['Длина, м', 'Необязательный параметр']),
    Step('12, Enter: the results announced once, the focus kept', ['Return'], typed='12',
         says=[RESULTS], once=[RESULTS]),
    Step('Tab: the list with its name and value', ['Tab'],
         says=['Тип металла', 'углеродистая сталь']),
    Step('Down: the new steel', ['Down'], says=['нержавеющая сталь']),
    Step('Up: back to carbon steel', ['Up'], says=['углеродистая сталь']),
    Step('F1: the whole information box', ['F1'],
         says=['Information', 'Калькулятор для расчета массы погонного метра стальных труб',
               'Pi - 3.14', 'плотность зависит от типа металла', 'OK']),
    Step('Escape: back in the list', ['Escape'], says=['Тип металла']),
    Step('Tab: Расчет', ['Tab'], says=['Расчет', 'кнопка']),
    *RESULT_FIELD_STEPS,
    Step('Tab: ?', ['Tab'], says=['Информация о расчете', 'кнопка']),
    Step('Tab: | is a toggle, not pressed', ['Tab'], says=['Всегда наверху', 'не нажат']),
]

# "|" keeps the page on top in the browser's picture-in-picture window, which takes seconds to open
# and close; the focus goes to the diameter each time.
ON_TOP_STEPS = [
    Step('Space on |: on top, with the steel', ['space'],
         says=['Всегда наверху: включено. углеродистая сталь']),
    Step('Tab 8, Space on |: released', ['space'], before=['Tab'] * 8,
         says=['Всегда наверху: выключено. углеродистая сталь']),
]

ERROR_STEPS = [
    Step('abc, Enter: the error box read', ['Return'], select_all=True, typed='abc',
         says=['Error', 'Синтаксическая ошибка ввода диаметра !', 'OK']),
    # Announced as it is, empty: its label and role, and nothing of the text it held.
    Step('Escape: the emptied diameter', ['Escape'], says=['Диаметр, мм', 'запись'],
         says_not=['abc']),
]

FIREFOX_PREFERENCES = '''\
user_pref("intl.locale.requested", "ru");
user_pref("intl.accept_languages", "ru-RU, ru");
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("accessibility.force_disabled", -1);
'''


def browser_command(engine, page, profile):
    url = pathlib.Path(page).resolve().as_uri()
    if engine == 'firefox':
        with open(os.path.join(profile, 'user.js'), 'w') as preferences:
            preferences.write(FIREFOX_PREFERENCES)
        return ['firefox-esr', '--no-remote', '--profile', profile, '--new-window', url], {
            'GNOME_ACCESSIBILITY': '1', 'MOZ_CRASHREPORTER_DISABLE': '1'}
    # Root runs Chromium only without its sandbox.
    sandbox = ['--no-sandbox'] if os.geteuid() == 0 else []
    return ['chromium', *sandbox, '--user-data-dir=' + profile, '--no-first-run',
            '--no-default-browser-check', '--lang=ru', '--force-renderer-accessibility',
            '--disable-gpu', '--password-store=basic', url], {'ACCESSIBILITY_ENABLED': '1'}


def main():
    engine, page = sys.argv[1], sys.argv[2]
    with OrcaSession() as session:
        # The profile goes with the session's folder, which tolerates what Chromium's helpers still
        # write into it after the browser's own process has ended.
        profile = session.path('profile')
        os.mkdir(profile)
        command, environment = browser_command(engine, page, profile)
        session.skip()
        browser = subprocess.Popen(command, env={**session.env, **environment},
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            session.wait_for_window('метры -> кг')
            # The browser builds the page's accessible tree while Orca reads it.
            session.wait_quiet(first=10.0, quiet=2.0)
            return run_steps(session, STEPS + ON_TOP_STEPS + ERROR_STEPS)
        finally:
            browser.terminate()
            try:
                browser.wait(timeout=10)
            except subprocess.TimeoutExpired:
                browser.kill()
                browser.wait()


if __name__ == '__main__':
    sys.exit(main())
