# SPDX-License-Identifier: MIT
"""The Linux window as a blind user hears it: Orca 43 listens while the keys a user presses reach
the window, and each step asserts what Orca said: the label, the role, the value and that it went
to the synthesizer as Russian. A focused control that gets no utterance fails.

Usage: qt_window_test.py PROGRAM
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import OrcaSession  # noqa: E402
from steps import RESULT_FIELD_STEPS, RESULTS, Step, run_steps  # noqa: E402

STEPS = [
    Step('start: the diameter has the focus', [], says=['Диаметр, мм', 'текст']),
    Step('57, Tab: the wall', ['Tab'], typed='57', says=['Стенка, мм']),
    Step('3.5, Tab: the length and its hint', ['Tab'], typed='3.5',
         says=['Длина, м', 'Необязательный параметр']),
    Step('12, Enter: the results announced once, the focus kept', ['Return'], typed='12',
         says=[RESULTS], once=[RESULTS]),
    Step('Tab: the list with its name and value', ['Tab'],
         says=['Тип металла', 'углеродистая сталь']),
    Step('Down: the new steel', ['Down'], says=['нержавеющая сталь']),
    Step('Up: back to carbon steel', ['Up'], says=['углеродистая сталь']),
    # Where Orca answers Qt's key query late, the key reaches the window too: KP_Enter is Enter.
    Step('Where am I on the list', ['KP_Enter'], says=['Тип металла', 'углеродистая сталь']),
    Step('Tab: Расчет', ['Tab'], says=['Расчет', 'кнопка']),
    *RESULT_FIELD_STEPS,
    Step('Tab: ?', ['Tab'], says=['Информация о расчете', 'кнопка']),
    # Qt 6.4 gives a checkable button the check box role: its state is "отмечено".
    Step('Tab: | is a toggle, not pressed', ['Tab'],
         says=['Всегда наверху', ('не нажат', 'не отмечено')]),
    Step('Space on |: the new state with the steel', ['space'],
         says=['Всегда наверху: включено. углеродистая сталь', 'Диаметр, мм']),
    Step('Shift+Tab: | pressed', ['shift+Tab'], says=['Всегда наверху', ('нажат', 'отмечено')],
         says_not=['не нажат', 'не отмечено']),
    Step('Space on | again: released', ['space'],
         says=['Всегда наверху: выключено. углеродистая сталь']),
    Step('F1: the whole information box', ['F1'],
         says=['Information', 'Калькулятор для расчета массы погонного метра стальных труб',
               'Pi - 3.14', 'плотность зависит от типа металла', 'OK']),
    Step('Escape: back in the diameter', ['Escape'], says=['Диаметр, мм']),
    Step('abc, Enter: the error box read', ['Return'], select_all=True, typed='abc',
         says=['Error', 'Синтаксическая ошибка ввода диаметра !', 'OK'], says_not=['4,62']),
    Step('Escape: the emptied diameter', ['Escape'], says=['Диаметр, мм'], says_not=['abc']),
]


def main():
    program = sys.argv[1]
    with OrcaSession() as session:
        session.skip()
        window = subprocess.Popen([program], env=session.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            session.wait_for_window('метры -> кг')
            return run_steps(session, STEPS)
        finally:
            window.terminate()
            window.wait()


if __name__ == '__main__':
    sys.exit(main())
