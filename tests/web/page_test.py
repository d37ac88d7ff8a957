# SPDX-License-Identifier: MIT
"""The web edition in a browser engine, through its real controls: keys typed and clicks made by
the engine's driver, message boxes closed with Enter or Esc, fields and focus read back from the
page. One table of tests for every engine; what an engine lacks is skipped with the reason, and
where it has no always-on-top window the fallback is tested.

Environment: TUBOLIN_WEB_ENGINE (chromium, firefox or webkit, see browser.py), TUBOLIN_WEB_PAGE
(tubolin.html), TUBOLIN_WEB_SITE (the installable site folder), TUBOLIN_AXE (axe.min.js),
TUBOLIN_SCREENSHOTS (a folder for the screenshots).
"""

import base64
import contextlib
import http.server
import os
import pathlib
import shutil
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

from selenium.webdriver.common.keys import Keys

import browser
import webserver

PAGE = pathlib.Path(os.environ['TUBOLIN_WEB_PAGE']).resolve()
SITE = pathlib.Path(os.environ.get('TUBOLIN_WEB_SITE', PAGE.parent / 'site')).resolve()
AXE = os.environ['TUBOLIN_AXE']
SCREENSHOTS = pathlib.Path(os.environ.get('TUBOLIN_SCREENSHOTS', PAGE.parent / 'screenshots'))

CARBON, STAINLESS = 0, 1
SET_ON_TOP = 'Установить "Всегда наверху"'
CLEAR_ON_TOP = 'Снять "Всегда наверху"'
NO_ON_TOP = 'Этот браузер не может держать окно поверх других'
DIAMETER_ERROR = 'Синтаксическая ошибка ввода диаметра !'
WALL_ERROR = 'Синтаксическая ошибка ввода стенки !'
WALL_TOO_THICK = 'Стенка не может быть больше половины диаметра !'
LENGTH_ERROR = 'Синтаксическая ошибка ввода длины !'
DASHES = '-' * 130
INFORMATION = '\r\n\r\n'.join([
    # The version as this build names itself (build_id.txt, written by the build).
    'tubolin. Версия ' + pathlib.Path(os.environ['TUBOLIN_BUILD_LABEL_FILE']).read_text().strip(),
    'Калькулятор для расчета массы погонного метра стальных труб', DASHES,
    'Введите диаметр, стенку, длину (не обязательно) и нажмите кнопку расчет.', DASHES,
    'Масса расчитывается по формуле:',
    'масса = плотность * Pi * длина * (нар.диам.^2 - вн.диам.^2) / 4',
    'где: ^2 - квадрат; Pi - 3.14; плотность зависит от типа металла.'])
ENGINE = browser.ENGINE
TAB_ORDER = ['edDiam', 'edSt', 'edL', 'cbMetall', 'btCalc', 'edMass', 'edPogMass', 'btAbout',
             'btAlwaysOnTop']


def only_in(*engines):
    """For what the other engines offer no means to test."""
    return unittest.skipUnless(ENGINE in engines, f'{ENGINE} offers no means to test this')


class PageTest(unittest.TestCase):
    """One browser for the class; every test opens the page afresh."""

    language = 'en-US'
    width, height = 1024, 768
    url = PAGE.as_uri()

    @classmethod
    def setUpClass(cls):
        cls.browser = browser.launch(cls.language, cls.width, cls.height)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        # A test that failed may have left an always-on-top window open.
        b = self.browser
        main, *others = b.windows()
        for handle in others:
            b.switch(handle)
            b.close()
        b.switch(main)
        b.open(self.url)

    def keys(self, *keys):
        """Real key presses into whatever has the focus."""
        self.browser.keys(*keys)

    def focus(self, element_id):
        self.browser.focus(element_id)

    def chord(self, modifier, key):
        self.browser.chord(modifier, key)

    def script(self, body, *args):
        return self.browser.script(body, *args)

    def type_inputs(self, diameter, wall, length, metal=CARBON):
        b = self.browser
        if metal != CARBON:
            b.pick('cbMetall', metal)
        b.click('edDiam')
        self.keys(diameter, Keys.TAB, wall, Keys.TAB, length)

    def results(self):
        return self.browser.value('edPogMass'), self.browser.value('edMass')

    def close_dialog(self, key=None, tap=None):
        """Closes the box with a key or a tap; returns once the handler that showed it is done."""
        self.script("""
            window.dialogClosed = false;
            // Runs after the box's own listener, and so after the handler's steps that follow it.
            document.getElementById('dlgMessage').addEventListener(
                'close', () => setTimeout(() => { window.dialogClosed = true; }), {once: true});""")
        if tap:
            tap()
        else:
            self.keys(key)
        self.browser.wait(lambda: self.script('return window.dialogClosed'))
        self.assertIsNone(self.browser.dialog())
        # Soon after, the closed box is gone from the page, and so from a screen reader's tree,
        # unless the next box has opened meanwhile.
        self.browser.wait(lambda: self.script("""
            const dialog = document.getElementById('dlgMessage');
            return dialog.open || getComputedStyle(dialog).display === 'none';"""))

    def click(self, element_id):
        self.browser.click(element_id)

    def metal(self):
        return self.browser.selected('cbMetall')

    def assertPhoneKeyboard(self):
        """The three inputs ask a phone for its text keyboard, whose digits page has ".", "-" and
        "+" in every region, and name Enter's action. A decimal pad has no "-" or "e", and on an
        iPhone set to Russia its one mark is ","."""
        # As attributes: WebKitGTK, a desktop engine, has no enterKeyHint property.
        keyboards = self.script("""
            return [...document.querySelectorAll('input')].map((field) => [field.id,
                field.getAttribute('inputmode'), field.getAttribute('enterkeyhint')]);""")
        self.assertEqual(keyboards, [['edDiam', 'text', 'go'], ['edSt', 'text', 'go'],
                                     ['edL', 'text', 'go'], ['edMass', None, None],
                                     ['edPogMass', None, None]])


class WindowTest(PageTest):
    """The window from file://, the self-contained page."""

    def test_start(self):
        b = self.browser
        self.assertEqual(b.title(), 'метры -> кг')
        self.assertEqual(b.text('caption').strip(), 'метры -> кг')
        self.assertEqual(b.focused(), 'edDiam')
        self.assertEqual(self.metal(), 'углеродистая сталь')
        self.assertEqual(self.results(), ('', ''))
        client = self.script(
            "const r = document.querySelector('.client').getBoundingClientRect();"
            "return [r.width, r.height];")
        self.assertEqual(client, [223, 206])

    def test_texts_fit_and_nothing_overlaps(self):
        # The extent of each label's text and of each other control, in page pixels.
        boxes, client = self.script("""
            const boxes = {};
            for (const control of document.querySelectorAll('.client > [id]')) {
              let box = control.getBoundingClientRect();
              if (!/^(INPUT|SELECT|BUTTON)$/.test(control.tagName)) {
                const range = document.createRange();
                range.selectNodeContents(control);
                box = range.getBoundingClientRect();
              }
              boxes[control.id] = [box.left, box.top, box.right, box.bottom];
            }
            const client = document.querySelector('.client').getBoundingClientRect();
            return [boxes, [client.left, client.top, client.right, client.bottom]];""")
        names = sorted(boxes)
        for i, first in enumerate(names):
            for second in names[i + 1:]:
                a, b = boxes[first], boxes[second]
                overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                self.assertFalse(overlap, f'{first} {a} overlaps {second} {b}')
        for name, box in boxes.items():
            self.assertTrue(client[0] <= box[0] and client[1] <= box[1] and box[2] <= client[2]
                            and box[3] <= client[3], f'{name} {box} leaves the window {client}')

    def test_calculations(self):
        cases = [  # diameter, wall, length, metal, per metre, total
            ('57', '3.5', '12', CARBON, '4.62', '55.4'),
            ('57', '3.5', '12', STAINLESS, '4.56', '54.7'),
            ('20', '10', '', CARBON, '2.47', ''),
            ('10', '1', '2.5', CARBON, '0.222', '0.6'),
            ('3', '0.5', '1', CARBON, '0.0308', '0.0'),
            ('0', '0', '5', CARBON, '0.0000', '0.0'),
            ('530', '8', '', CARBON, '103.0', ''),
            ('159', '4.5', '0', CARBON, '17.15', ''),
            ('820', '10', '5e3', CARBON, '199.8', '998791.0'),
            ('820', '10', '1e4', CARBON, '199.8', '1.99758E6'),
            ('10', '-1', '', CARBON, '-0.2713', ''),
            ('   57', '3.5', '', CARBON, '4.62', ''),
            ('+57', '3.5', '', CARBON, '4.62', ''),
            ('57.', '3.5', '', CARBON, '4.62', ''),
            ('5.7e1', '3.5', '', CARBON, '4.62', ''),
        ]
        for diameter, wall, length, metal, per_metre, total in cases:
            with self.subTest(diameter=diameter, wall=wall, length=length, metal=metal):
                self.browser.open(self.url)
                self.type_inputs(diameter, wall, length, metal)
                self.keys(Keys.ENTER)
                self.assertEqual(self.results(), (per_metre, total))
                self.assertIsNone(self.browser.dialog())

    def test_input_errors(self):
        cases = [  # diameter, wall, length, message, emptied, focus afterwards, closing key
            ('57 ', '3.5', '', DIAMETER_ERROR, 'edDiam', 'edDiam', Keys.ENTER),
            ('57,0', '3.5', '', DIAMETER_ERROR, 'edDiam', 'edDiam', Keys.ESCAPE),
            ('', 'x', 'y', DIAMETER_ERROR, 'edDiam', 'edDiam', Keys.ENTER),
            ('57', '3,5', '12', WALL_ERROR, 'edSt', 'edL', Keys.ESCAPE),
            ('20', '10.0001', '', WALL_TOO_THICK, 'edSt', 'edSt', Keys.ENTER),
            ('57', '3.5', '   ', LENGTH_ERROR, 'edL', 'edL', Keys.ESCAPE),
            ('57', '3.5', '12 ', LENGTH_ERROR, 'edL', 'edL', Keys.ENTER),
        ]
        b = self.browser
        for diameter, wall, length, message, emptied, focus, key in cases:
            with self.subTest(diameter=diameter, wall=wall, length=length):
                b.open(self.url)
                self.type_inputs(diameter, wall, length)
                self.keys(Keys.ENTER)
                self.assertEqual(b.wait_for_dialog(),
                                 ['Error', message, 'alertdialog', 'error', True])
                # The box holds the focus on its one button until it is closed.
                self.assertEqual(b.focused(), 'dlgOk')
                self.close_dialog(key)
                self.assertEqual(b.value(emptied), '')
                self.assertEqual(b.focused(), focus)
                inputs = {'edDiam': diameter, 'edSt': wall, 'edL': length}
                for name, typed in inputs.items():
                    if name != emptied:
                        self.assertEqual(b.value(name), typed)

    def test_wall_error_leaves_the_focus_on_the_button(self):
        self.type_inputs('57', 'x', '')
        self.click('btCalc')
        self.browser.wait_for_dialog()
        self.close_dialog(Keys.ENTER)
        self.assertEqual(self.browser.value('edSt'), '')
        self.assertEqual(self.browser.focused(), 'btCalc')

    def test_overflow_is_reported_by_the_error_report(self):
        b = self.browser
        for diameter, wall, length in [('1e4000', '1', ''), ('57', '3.5', '1e4932')]:
            with self.subTest(diameter=diameter, length=length):
                b.open(self.url)
                self.type_inputs(diameter, wall, length)
                self.keys(Keys.ENTER)
                self.assertEqual(b.wait_for_dialog(),
                                 ['tubolin', 'Floating point overflow.', 'alertdialog', 'error',
                                  True])
                self.close_dialog(Keys.ESCAPE)
                # Nothing was changed by the stop, and the page goes on working.
                self.assertEqual([b.value('edDiam'), b.value('edSt'), b.value('edL')],
                                 [diameter, wall, length])
                self.assertEqual(b.focused(), 'edL')
        self.chord(Keys.CONTROL, 'a')
        self.keys('12', Keys.ENTER)
        self.assertEqual(self.results(), ('4.62', '55.4'))

    def test_every_handler_reports_its_faults(self):
        """A fault in any handler ends it and goes to the general error report; the page goes
        on."""
        b = self.browser
        cases = [  # handler, what the user does to run it
            ('edDiamChange', lambda: self.keys('5')),
            ('edStChange', lambda: self.keys(Keys.TAB, '5')),
            ('edLChange', lambda: self.keys(Keys.TAB, Keys.TAB, '5')),
            ('cbMetallChange', lambda: b.pick('cbMetall', STAINLESS)),
            ('btCalcClick', lambda: self.keys(Keys.ENTER)),
            ('btAboutClick', lambda: self.click('btAbout')),
            ('btAlwaysOnTopClick', lambda: self.click('btAlwaysOnTop')),
        ]
        for handler, run in cases:
            with self.subTest(handler=handler):
                b.open(self.url)
                self.script(f"fmMain.{handler} = () => {{ throw new Error('{handler}'); }}")
                run()
                self.assertEqual(b.wait_for_dialog(),
                                 ['tubolin', handler + '.', 'alertdialog', 'error', True])
                self.close_dialog(Keys.ENTER)
        self.type_inputs('57', '3.5', '12')
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4.62', '55.4'))

    def test_input_error_without_a_field(self):
        """An input error that names no field to empty empties nothing; the focus goes to the
        field it names, else stays. No calculation gives one today: a stand-in module does."""
        b = self.browser
        for focus, focus_after in [('', 'edSt'), ('edL', 'edL')]:
            with self.subTest(focus=focus):
                b.open(self.url)
                self.type_inputs('57', '3.5', '12')
                self.focus('edSt')
                self.script("fmMain.module = Promise.resolve({ccall: () => arguments[0]});",
                            f'error\t{WALL_ERROR}\t\t{focus}')
                self.keys(Keys.ENTER)
                self.assertEqual(b.wait_for_dialog()[:2], ['Error', WALL_ERROR])
                self.close_dialog(Keys.ENTER)
                self.assertEqual([b.value(name) for name in ['edDiam', 'edSt', 'edL']],
                                 ['57', '3.5', '12'])
                self.assertEqual(b.focused(), focus_after)

    def test_handlers_run_in_turn(self):
        """As in a desktop window, one handler runs at a time: with the module held back, the
        calculation waits for it and holds F1 and the second Enter behind it. Each box opens
        after the one before has closed, with its own text, the field is emptied after its box,
        and the second calculation reads the field as the first has left it."""
        b = self.browser
        self.script("""
            window.shown = [];
            const dialog = document.getElementById('dlgMessage');
            const showModal = dialog.showModal;
            dialog.showModal = function () {
              shown.push([dialog.querySelector('#dlgTitle').textContent,
                          dialog.querySelector('#dlgText').textContent, dialog.open]);
              return showModal.call(dialog);
            };
            const module = fmMain.module;
            fmMain.module = new Promise((resolve) => {
              window.releaseModule = () => resolve(module);
            });""")
        b.click('edDiam')
        self.keys('x', Keys.ENTER, Keys.F1, Keys.ENTER)
        self.assertIsNone(b.dialog())
        self.script('releaseModule()')
        boxes = [('Error', DIAMETER_ERROR, 'x'), ('Information', INFORMATION, ''),
                 ('Error', DIAMETER_ERROR, '')]
        for count, (title, text, diameter) in enumerate(boxes, 1):
            b.wait(lambda: self.script(
                "return shown.length >= arguments[0] && dlgMessage.open", count))
            self.assertEqual(self.script('return shown'), [[*box[:2], False]
                                                           for box in boxes[:count]])
            self.assertEqual(b.dialog()[:2], [title, text])
            self.assertEqual(b.value('edDiam'), diameter)
            self.keys(Keys.ENTER)
            b.wait(lambda: self.script(
                "return !dlgMessage.open || shown.length > arguments[0]", count))
        self.assertFalse(browser.wait_until(lambda: b.dialog() is not None, timeout=1))
        self.assertEqual(len(self.script('return shown')), len(boxes))
        self.assertEqual((b.value('edDiam'), b.focused()), ('', 'edDiam'))

    def test_tab_order(self):
        seen = [self.browser.focused()]
        for _ in TAB_ORDER[1:]:
            self.keys(Keys.TAB)
            seen.append(self.browser.focused())
        self.assertEqual(seen, TAB_ORDER)
        back = []
        for _ in TAB_ORDER[1:]:
            self.chord(Keys.SHIFT, Keys.TAB)
            back.append(self.browser.focused())
        self.assertEqual(back, list(reversed(TAB_ORDER[:-1])))

    def test_change_handlers_empty_stale_results(self):
        b = self.browser
        self.type_inputs('57', '3.5', '12')
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4.62', '55.4'))
        self.keys('0')  # the length only: the mass per metre stays
        self.assertEqual(self.results(), ('4.62', ''))
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4.62', '554.1'))
        b.pick('cbMetall', STAINLESS)
        self.assertEqual(self.results(), ('', ''))
        for field in ['edDiam', 'edSt']:
            self.keys(Keys.ENTER)
            self.assertEqual(self.results(), ('4.56', '547.1'))
            b.click(field)
            self.keys(Keys.BACKSPACE)
            self.assertEqual(self.results(), ('', ''), field)
            self.keys('5' if field == 'edSt' else '7')

    def test_emptying_by_code_runs_the_change_handler(self):
        calls = """
            window.calls = [];
            for (const name of ['edDiamChange', 'edStChange', 'edLChange', 'cbMetallChange']) {
              const handler = fmMain[name].bind(fmMain);
              fmMain[name] = () => { calls.push(name); handler(); };
            }"""
        b = self.browser
        for diameter, wall, length, handler in [('x', '1', '', 'edDiamChange'),
                                                ('20', '11', '', 'edStChange'),
                                                ('20', '1', 'x', 'edLChange')]:
            with self.subTest(handler=handler):
                b.open(self.url)
                self.type_inputs(diameter, wall, length)
                self.script(calls)
                self.keys(Keys.ENTER)
                b.wait_for_dialog()
                self.close_dialog(Keys.ENTER)
                self.assertEqual(self.script('return calls'), [handler])
        # The metal list's handler runs on the user's pick.
        self.script('calls.length = 0')
        b.pick('cbMetall', STAINLESS)
        self.assertEqual(self.script('return calls'), ['cbMetallChange'])

    def test_default_button(self):
        b = self.browser
        for focus in ['edDiam', 'edSt', 'edL', 'cbMetall', 'edMass', 'edPogMass']:
            with self.subTest(focus=focus):
                b.open(self.url)
                self.type_inputs('57', '3.5', '12')
                self.focus(focus)
                self.keys(Keys.ENTER)
                self.assertEqual(self.results(), ('4.62', '55.4'))
        # Enter and Space on "?" press that button, not the default one.
        for key in [Keys.ENTER, Keys.SPACE]:
            b.open(self.url)
            self.type_inputs('57', '3.5', '12')
            self.focus('btAbout')
            self.keys(key)
            self.assertEqual(b.wait_for_dialog()[0], 'Information')
            self.close_dialog(Keys.ESCAPE)
            self.assertEqual(self.results(), ('', ''))
            self.assertEqual(b.focused(), 'btAbout')

    def test_keys_outside_the_fields(self):
        """With the focus on the page itself (a click on its empty part), F1 opens the
        information as anywhere in a desktop window, and Enter, which belongs to the fields and
        the list, does nothing."""
        b = self.browser
        self.type_inputs('x', '', '')
        self.script('document.activeElement.blur()')
        self.assertEqual(self.script('return document.activeElement.tagName'), 'BODY')
        self.keys(Keys.ENTER)
        self.assertFalse(browser.wait_until(lambda: b.dialog() is not None, timeout=1))
        self.keys(Keys.F1)
        self.assertEqual(b.wait_for_dialog()[0], 'Information')
        self.close_dialog(Keys.ESCAPE)
        self.assertEqual(b.value('edDiam'), 'x')

    @only_in('chromium')
    def test_enter_ending_a_composition_is_the_input_methods(self):
        """The Enter that commits an input method's text comes, in WebKit, with isComposing
        false but keyCode 229: it calculates nothing. Sent as such through Chromium's protocol."""
        b = self.browser
        self.type_inputs('x', '', '')
        for key_code in [229, 13]:
            key = {'key': 'Enter', 'code': 'Enter', 'windowsVirtualKeyCode': key_code}
            b.cdp('Input.dispatchKeyEvent', type='rawKeyDown', **key)
            b.cdp('Input.dispatchKeyEvent', type='keyUp', **key)
            if key_code == 229:
                self.assertFalse(browser.wait_until(lambda: b.dialog() is not None, timeout=1))
        self.assertEqual(b.wait_for_dialog()[:2], ['Error', DIAMETER_ERROR])
        self.close_dialog(Keys.ENTER)

    def test_information(self):
        b = self.browser
        self.type_inputs('57', '3.5', '12')
        self.keys(Keys.ENTER)
        b.pick('cbMetall', STAINLESS)
        self.keys(Keys.ENTER)
        before = [b.value(name) for name in ['edDiam', 'edSt', 'edL', 'edPogMass', 'edMass']]
        for key in [Keys.ENTER, Keys.ESCAPE]:
            self.click('btAbout')
            self.assertEqual(b.wait_for_dialog(),
                             ['Information', INFORMATION, 'dialog', 'information', True])
            self.assertEqual(b.focused(), 'dlgOk')
            self.assertDashLinesWhole()
            # The lines fit this screen: nothing to scroll to.
            self.assertEqual(self.script("""
                const message = document.querySelector('#dlgMessage .message');
                return [message.scrollWidth - message.clientWidth,
                        message.offsetHeight - message.clientHeight];"""), [0, 0])
            self.close_dialog(key)
            self.assertEqual([b.value(name) for name in
                              ['edDiam', 'edSt', 'edL', 'edPogMass', 'edMass']], before)
            self.assertEqual(self.metal(), 'нержавеющая сталь')
            self.assertEqual(b.focused(), 'btAbout')

    def assertDashLinesWhole(self):
        """Each line of hyphens is one line on screen, and the box shows it whole."""
        lines = self.script("""
            const text = document.getElementById('dlgText');
            const scroller = document.querySelector('#dlgMessage .message');
            return [...text.querySelectorAll('.word')]
                .filter((word) => /^-{2,}$/.test(word.textContent))
                .map((word) => [word.textContent.length, word.getClientRects().length,
                                word.getBoundingClientRect().width,
                                text.getBoundingClientRect().width, scroller.scrollWidth]);""")
        self.assertEqual([line[:2] for line in lines], [[130, 1], [130, 1]])
        for _, _, width, _, scroll_width in lines:
            self.assertLessEqual(width, scroll_width)

    def test_hints(self):
        hints = self.script(
            "return [...document.querySelectorAll('[title]')].map((e) => [e.id, e.title]);")
        on_top_hint = SET_ON_TOP if browser_offers_on_top(self.browser) else NO_ON_TOP
        self.assertEqual(hints, [['edL', 'Необязательный параметр'],
                                 ['btAbout', 'Информация о расчете'],
                                 ['btAlwaysOnTop', on_top_hint]])

    def test_labels_name_their_fields(self):
        # WebKitGTK's web process crashes at the next load once `labels` has been read.
        labels = ('[...field.labels]' if self.browser.reads_labels else
                  "[...document.querySelectorAll(`label[for='${field.id}']`)]")
        names = self.script(f"""
            return [...document.querySelectorAll('input, select')]
                .map((field) => [field.id, {labels}.map((label) => label.id)]);""")
        self.assertEqual(names, [['edDiam', ['lbDiam']], ['edSt', ['lbSt']], ['edL', ['lbL']],
                                 ['cbMetall', ['lbMetall']], ['edMass', ['lbMass']],
                                 ['edPogMass', ['lbPogMass']]])

    def test_axe_finds_no_violations(self):
        self.assertAccessible()
        self.click('btAbout')
        self.browser.wait_for_dialog()
        self.assertAccessible()
        self.close_dialog(Keys.ENTER)
        self.type_inputs('x', '', '')
        self.keys(Keys.ENTER)
        self.browser.wait_for_dialog()
        self.assertAccessible()

    def test_phone_keyboard(self):
        self.assertPhoneKeyboard()

    @only_in('chromium')
    def test_boxes_are_announced(self):
        """What a screen reader is told of an open box: its role, name, text and modality."""
        self.type_inputs('x', '', '')
        self.keys(Keys.ENTER)
        self.browser.wait_for_dialog()
        self.assertEqual(self.accessibility_of('dlgMessage'),
                         ('alertdialog', 'Error', DIAMETER_ERROR, True))
        self.close_dialog(Keys.ENTER)
        self.click('btAbout')
        self.browser.wait_for_dialog()
        role, name, description, modal = self.accessibility_of('dlgMessage')
        self.assertEqual((role, name, modal), ('dialog', 'Information', True))
        # The whole text, to its last sentence: Chromium stops a description after 100 nodes.
        self.assertEqual(description.split(), INFORMATION.split())
        # The focused OK carries the title and the text too, wherever a screen reader lands.
        self.assertEqual(self.accessibility_of('dlgOk')[2].split(),
                         ['Information'] + INFORMATION.split())
        self.close_dialog(Keys.ENTER)
        # The two small buttons are read by their purpose, with their hints as descriptions.
        self.assertEqual(self.accessibility_of('btAbout')[:3],
                         ('button', 'Информация о расчете', 'Информация о расчете'))
        self.assertEqual(self.accessibility_of('btAlwaysOnTop')[:3],
                         ('button', 'Всегда наверху', SET_ON_TOP))

    def accessibility_of(self, element_id):
        """(role, name, description, modal) from Chromium's accessibility tree."""
        b = self.browser
        document = b.cdp('DOM.getDocument', depth=0)
        node = b.cdp('DOM.querySelector', nodeId=document['root']['nodeId'],
                     selector=f'#{element_id}')
        ax = b.cdp('Accessibility.getPartialAXTree', nodeId=node['nodeId'],
                   fetchRelatives=False)['nodes'][0]
        modal = any(p['name'] == 'modal' and p['value']['value'] for p in ax.get('properties', []))
        return (ax['role']['value'], ax.get('name', {}).get('value', ''),
                ax.get('description', {}).get('value', ''), modal)

    def assertAccessible(self):
        self.script(pathlib.Path(AXE).read_text(encoding='utf-8'))
        violations = self.script("""
            return axe.run(document).then((result) => result.violations.map(
                (v) => [v.id, v.help, v.nodes.map((n) => n.target.join(' '))]));""")
        self.assertEqual(violations, [])


def browser_offers_on_top(b):
    return b.script("return 'documentPictureInPicture' in window")


class AlwaysOnTopTest(PageTest):
    """The "|" toggle; Chromium offers its always-on-top window on a page from file:// too."""

    def state(self):
        b = self.browser
        return [b.attribute('btAlwaysOnTop', 'title'), b.attribute('btAlwaysOnTop', 'aria-pressed'),
                self.metal(), b.focused()]

    @only_in('chromium', 'firefox')
    def test_toggle(self):
        b = self.browser
        self.assertTrue(browser_offers_on_top(b))
        self.type_inputs('57', '3.5', '12', STAINLESS)
        self.keys(Keys.ENTER)
        main = b.window()
        self.click('btAlwaysOnTop')
        b.wait(lambda: len(b.windows()) == 2)
        # The window now lives in the always-on-top window: the page keeps nothing of it.
        self.assertFalse(self.script("return document.getElementById('fmMain') !== null"))
        on_top = next(h for h in b.windows() if h != main)
        b.switch(on_top)
        self.assertEqual(self.state(), [CLEAR_ON_TOP, 'true', 'углеродистая сталь', 'edDiam'])
        # The keys go to the on-top window: without the focus there, Firefox's driver still hands
        # it keys, but Space presses no button.
        self.assertTrue(browser.wait_until(lambda: self.script('return document.hasFocus()')),
                        'the on-top window never got the focus')
        # The results computed for stainless steel do not stay beside carbon steel.
        self.assertEqual([b.value('edDiam'), b.value('edSt'), b.value('edL')], ['57', '3.5', '12'])
        self.assertEqual(self.results(), ('', ''))
        # It works there as at home: a calculation and a message box.
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4.62', '55.4'))
        self.click('btAbout')
        self.assertEqual(b.wait_for_dialog()[0], 'Information')
        self.close_dialog(Keys.ESCAPE)
        # The second click, by keyboard, brings the window home.
        self.focus('btAlwaysOnTop')
        self.assertEqual(b.focused(), 'btAlwaysOnTop')
        self.keys(Keys.SPACE)
        b.switch(main)
        b.wait(lambda: len(b.windows()) == 1)
        self.assertEqual(self.state(), [SET_ON_TOP, 'false', 'углеродистая сталь', 'edDiam'])
        self.assertEqual(self.results(), ('4.62', '55.4'))

    @only_in('chromium', 'firefox')
    def test_toggle_held_behind_a_calculation(self):
        """A click on "|" while a calculation waits for the module waits too, and runs once the
        calculation's box is closed: the key that closes it is the user's activation, which the
        always-on-top window needs, so the window moves on top; it shows no box of its own."""
        b = self.browser
        main = b.window()
        self.script("""
            const module = fmMain.module;
            fmMain.module = new Promise((resolve) => {
              window.releaseModule = () => resolve(module);
            });""")
        self.type_inputs('x', '', '', STAINLESS)
        self.keys(Keys.ENTER)
        self.click('btAlwaysOnTop')
        self.assertEqual(len(b.windows()), 1)
        self.assertEqual(self.metal(), 'нержавеющая сталь')
        self.script('releaseModule()')
        self.assertEqual(b.wait_for_dialog()[:2], ['Error', DIAMETER_ERROR])
        # Closing the box runs the toggle, which may take the window, box and all, away.
        self.keys(Keys.ENTER)
        b.wait(lambda: self.script("return fmMain.running.then(() => true)"))
        on_top = [handle for handle in b.windows() if handle != main]
        self.assertEqual(len(on_top), 1)
        b.switch(on_top[0])
        self.assertEqual(self.state(), [CLEAR_ON_TOP, 'true', 'углеродистая сталь', 'edDiam'])
        self.assertIsNone(b.dialog())
        # Closed as the user closes it: Firefox may hang on the next page it opens when the
        # window goes away through the driver instead.
        b.switch(main)
        self.script('documentPictureInPicture.window.close()')
        b.wait(lambda: len(b.windows()) == 1)

    @only_in('chromium', 'firefox')
    def test_closing_the_on_top_window_brings_the_window_home(self):
        b = self.browser
        main = b.window()
        self.click('btAlwaysOnTop')
        b.wait(lambda: len(b.windows()) == 2)
        self.script('documentPictureInPicture.window.close()')
        b.wait(lambda: len(b.windows()) == 1)
        b.switch(main)
        self.assertEqual(self.state()[:2], [SET_ON_TOP, 'false'])

    def test_without_an_on_top_window(self):
        # WebKit has no always-on-top window; in Chromium and Firefox a page from a data: address
        # has none either. The hint says so, and a click does the rest of its work.
        b = self.browser
        if ENGINE != 'webkit':
            page = base64.b64encode(PAGE.read_bytes()).decode()
            b.open(f'data:text/html;base64,{page}')
        self.assertFalse(browser_offers_on_top(b))
        self.type_inputs('57', '3.5', '12', STAINLESS)
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4.56', '54.7'))
        for _ in range(2):
            self.click('btAlwaysOnTop')
            self.assertEqual(self.state(), [NO_ON_TOP, None, 'углеродистая сталь',
                                            'edDiam'])
            self.assertEqual(self.results(), ('', ''))
            self.assertEqual(len(b.windows()), 1)


# A script and an event handler as an attacker would inject them into the page's markup.
INJECTED = ('<script>document.title = "injected";</script>'
            '<img alt="" src="data:," onerror="document.title = \'injected\'">')


class PolicyTest(PageTest):
    """The pages' content security policy: their own scripts and styles run and apply, a script
    injected into their markup does not, and Chromium reports it. The site is served by nginx with
    the build's headers, its compressed copies removed so that the changed page goes out."""

    def injected_copies(self, folder):
        """The self-contained page and the site's folder, each with injected.html beside it: the
        page with INJECTED at the start of its body."""
        folder.chmod(0o755)
        site = folder / 'site'
        shutil.copytree(SITE, site)
        for old in site.glob('index.html.*'):
            old.unlink()
        page = folder / 'tubolin.html'
        shutil.copy(PAGE, page)
        for html, name in [(page, 'injected.html'), (site / 'index.html', 'injected.html')]:
            text = html.read_text(encoding='utf-8')
            self.assertEqual(text.count('<body>'), 1)
            (html.parent / name).write_text(text.replace('<body>', '<body>' + INJECTED),
                                            encoding='utf-8')
            (html.parent / name).chmod(0o644)
        return page, site

    def test_injected_script_is_blocked(self):
        b = self.browser
        with tempfile.TemporaryDirectory() as folder:
            page, site = self.injected_copies(pathlib.Path(folder))
            with webserver.served(site) as (base, _):
                for name, url in [('file', page.parent.as_uri() + '/'), ('site', base)]:
                    with self.subTest(page=name):
                        if ENGINE == 'chromium':
                            b.console()
                        b.open(url + ('tubolin.html' if name == 'file' else ''))
                        if ENGINE == 'chromium':
                            self.assertEqual(
                                [line for line in b.console() if 'Content Security' in line], [])
                        b.open(url + 'injected.html')
                        self.assertEqual(b.title(), 'метры -> кг')
                        self.type_inputs('57', '3.5', '12')
                        self.keys(Keys.ENTER)
                        self.assertEqual(self.results(), ('4.62', '55.4'))
                        if ENGINE == 'chromium':
                            reports = '\n'.join(b.console())
                            self.assertRegex(reports, r'Executing inline script violates .*'
                                             r'The action has been blocked')
                            self.assertRegex(reports, r'Executing inline event handler violates .*'
                                             r'The action has been blocked')

    @only_in('chromium')
    def test_no_string_reaches_a_script_sink(self):
        """Trusted Types: markup from a string is refused (both pages have one policy)."""
        self.assertEqual(self.script("""
            try {
              document.getElementById('dlgText').innerHTML = '<b>x</b>';
              return 'written';
            } catch (error) {
              return error.name;
            }"""), 'TypeError')


class CommaLocaleTest(PageTest):
    """A browser in Russian writes results with a comma; input still takes the point."""

    language = 'ru'

    def test_phone_keyboard(self):
        self.assertPhoneKeyboard()

    def test_keypad_decimal_key_types_the_point(self):
        """The keypad's decimal key types the point that the reading takes, whatever the layout
        makes of it (Chromium is sent the comma of the Russian layout, the others the point their
        drivers send), and the change handlers see it; the comma key still types a comma."""
        b = self.browser
        self.script("""
            window.keypadKeys = [];
            document.addEventListener('keydown', (event) => {
              if (event.code === 'NumpadDecimal') keypadKeys.push(event.key);
            }, true);""")
        b.click('edDiam')
        self.keys('57', Keys.TAB, Keys.NUMPAD3)
        b.keypad_decimal()
        self.keys(Keys.NUMPAD5, Keys.TAB, '12')
        sent = self.script('return keypadKeys')
        if ENGINE == 'chromium':
            self.assertEqual(sent, [','])
        elif sent != ['.']:
            self.skipTest(f'{ENGINE} sent no keypad key: {sent}')
        self.assertEqual([b.value('edSt'), b.value('edL')], ['3.5', '12'])
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4,62', '55,4'))
        # Typed as any key is: Ctrl+Z takes the point back as it takes back a typed "0", where
        # the driver's Ctrl+Z reaches the field's undo at all (WebKitWebDriver's does not). Each
        # after a move of the caret, which ends the typing that one Ctrl+Z takes back at once.
        self.keys(Keys.HOME, Keys.END, '0')
        self.chord(Keys.CONTROL, 'z')
        undoes = b.value('edL') == '12'
        if not undoes:
            # No undo reached the field, or the engine took back all its typing at once (Firefox
            # may): "12" again, as typed.
            self.chord(Keys.CONTROL, 'a')
            self.keys('12')
        self.keys(Keys.HOME, Keys.END)
        b.keypad_decimal()
        self.assertEqual((b.value('edL'), self.results()), ('12.', ('4,62', '')))
        if undoes:
            self.chord(Keys.CONTROL, 'z')
        else:
            self.keys(Keys.BACKSPACE)
        self.assertEqual(b.value('edL'), '12')
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4,62', '55,4'))
        b.open(self.url)
        self.type_inputs('57', '3,5', '')
        self.keys(Keys.ENTER)
        self.assertEqual(b.wait_for_dialog()[:2], ['Error', WALL_ERROR])
        self.close_dialog(Keys.ENTER)

    def test_results_use_the_comma(self):
        self.assertEqual(self.script('return navigator.language'), 'ru')
        self.type_inputs('57', '3.5', '12')
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4,62', '55,4'))
        self.browser.open(self.url)
        self.type_inputs('820', '10', '1e4')
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('199,8', '1,99758E6'))


class UnusualLanguageTest(unittest.TestCase):
    """A language that is no valid language tag breaks nothing: the page works, and the decimal
    symbol is the point, as when a desktop edition cannot read its regional setting. WebKitGTK
    reports "C" under the C locale; every engine here can be given "C" and "x-bogus"."""

    def test_unusual_languages(self):
        for language in ['C', 'x-bogus']:
            with self.subTest(language=language):
                b = browser.launch(language, 1024, 768)
                try:
                    self.assertWorks(b, language)
                finally:
                    b.quit()

    @only_in('chromium')
    def test_empty_language(self):
        # No engine can be told to report an empty language; Chromium's protocol can make the
        # page read one.
        b = browser.launch('en-US', 1024, 768)
        try:
            b.cdp('Page.addScriptToEvaluateOnNewDocument', source="""
                Object.defineProperty(Navigator.prototype, 'language', {get: () => ''});""")
            self.assertWorks(b, '')
        finally:
            b.quit()

    def assertWorks(self, b, language):
        b.open(PAGE.as_uri())
        self.assertEqual(b.script('return navigator.language'), language)
        self.assertEqual(b.focused(), 'edDiam')
        b.keys('57', Keys.TAB, '3.5', Keys.TAB, '12', Keys.ENTER)
        self.assertEqual([b.value('edPogMass'), b.value('edMass')], ['4.62', '55.4'])
        b.click('edL')
        b.keys(Keys.BACKSPACE)
        self.assertEqual([b.value('edPogMass'), b.value('edMass')], ['4.62', ''])
        b.click('btCalc')
        self.assertEqual([b.value('edPogMass'), b.value('edMass')], ['4.62', '4.6'])
        b.click('btAbout')
        self.assertEqual(b.wait_for_dialog()[0], 'Information')


@only_in('chromium')
class LanguageChangeTest(PageTest):
    """The decimal symbol is read again when the browser's language changes."""

    def test_language_change(self):
        self.type_inputs('57', '3.5', '12')
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4.62', '55.4'))
        agent = self.script('return navigator.userAgent')
        self.browser.cdp('Emulation.setUserAgentOverride', userAgent=agent, acceptLanguage='ru')
        # Chromium changes the language here without announcing it; a browser whose user changes
        # it does announce it.
        self.script("dispatchEvent(new Event('languagechange'))")
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4,62', '55,4'))


@only_in('chromium')
class SiteTest(PageTest):
    """The installable form, served from 127.0.0.1: manifest, icons, service worker, offline."""

    def setUp(self):
        self.server = contextlib.ExitStack()
        base, _ = self.server.enter_context(webserver.served(SITE))
        self.url = base
        super().setUp()

    def tearDown(self):
        self.server.close()

    def wait_for_service_worker(self):
        self.browser.wait(lambda: self.script(
            'return navigator.serviceWorker.controller !== null'), timeout=20)

    def test_installable(self):
        self.wait_for_service_worker()
        # The module came beside the page, as a .wasm file the browser can compile as it arrives.
        self.assertTrue(self.script(
            "return performance.getEntriesByName(arguments[0]).length === 1",
            self.url + 'tubolin-module.wasm'))
        manifest = self.browser.cdp('Page.getAppManifest')
        self.assertEqual(manifest.get('errors'), [])
        self.assertIn('"short_name": "tubolin"', manifest['data'])
        self.assertEqual(self.browser.cdp('Page.getInstallabilityErrors'),
                         {'installabilityErrors': []})
        self.type_inputs('57', '3.5', '12')
        self.keys(Keys.ENTER)
        self.assertEqual(self.results(), ('4.62', '55.4'))

    def test_home_screen_of_an_iphone(self):
        """What iOS Safari reads when the page is added to the home screen: the name, and an
        opaque square icon of 180 pixels (a transparent ground would turn black)."""
        self.wait_for_service_worker()
        home = self.script("""
            const meta = (name) => document.querySelector(`meta[name='${name}']`).content;
            const icon = document.querySelector("link[rel='apple-touch-icon']").href;
            return fetch(icon).then((answer) => answer.blob()).then(createImageBitmap)
                .then((image) => {
                  const canvas = new OffscreenCanvas(image.width, image.height);
                  const context = canvas.getContext('2d');
                  context.drawImage(image, 0, 0);
                  const corner = context.getImageData(0, 0, 1, 1).data;
                  return [meta('apple-mobile-web-app-title'), meta('apple-mobile-web-app-capable'),
                          image.width, image.height, corner[3]];
                });""")
        self.assertEqual(home, ['tubolin', 'yes', 180, 180, 255])

    def test_offline_after_the_first_visit(self):
        self.wait_for_service_worker()
        self.server.close()
        for url in [self.url, self.url + 'index.html']:
            with self.subTest(url=url):
                self.browser.open(url)
                self.assertEqual(self.browser.title(), 'метры -> кг')
                self.type_inputs('57', '3.5', '12')
                self.keys(Keys.ENTER)
                self.assertEqual(self.results(), ('4.62', '55.4'))


class HeldBackGate(http.server.BaseHTTPRequestHandler):
    """A gate in front of nginx, for engines whose drivers cannot hold a response back: it passes
    each answer on with nginx's headers, but holds back a page's last script and every script and
    WebAssembly file until the server's `arrived` event is set: the window is drawn, while its
    scripts and module are on their way over a slow network."""

    def do_GET(self):
        request = urllib.request.Request(self.server.upstream + self.path.lstrip('/'),
                                         headers={'Accept-Encoding': 'identity'})
        try:
            answer = urllib.request.urlopen(request)
        except urllib.error.HTTPError as error:
            answer = error
        with answer:
            body = answer.read()
            content_type = answer.headers.get_content_type()
            self.send_response(answer.status)
            for name, value in answer.headers.items():
                if name.lower() not in ('connection', 'content-length', 'transfer-encoding',
                                        'date', 'server'):
                    self.send_header(name, value)
        held = len(body)
        if content_type == 'text/html':
            held = body.rfind(b'<script')
        elif content_type in ('text/javascript', 'application/javascript', 'application/wasm'):
            held = 0
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        # The browser may leave a request unread, a preload when the test moves on, say.
        with contextlib.suppress(ConnectionError):
            self.wfile.write(body[:held])
            self.wfile.flush()
            if held < len(body):
                self.server.arrived.wait(60)
                self.wfile.write(body[held:])

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def held_back(folder):
    """Serves `folder` with nginx behind a HeldBackGate; yields the gate's address and the event
    that lets the rest arrive."""
    with webserver.served(folder) as (upstream, _):
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), HeldBackGate)
        server.upstream = upstream
        server.arrived = threading.Event()
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            yield f'http://127.0.0.1:{server.server_address[1]}/', server.arrived
        finally:
            server.arrived.set()
            server.shutdown()
            server.server_close()
            thread.join()


# A new page through the gate, in a browser that has just left the last one: CI's loaded machine
# once took more than the usual 10 s in Firefox.
ARRIVAL_SECONDS = 30


class EarlyInputTest(unittest.TestCase):
    """Input made after the window is drawn and before its scripts and module have arrived, on
    the site and in the self-contained page, each through nginx behind a gate that holds the
    scripts back: what is typed stays where it was typed, each key or click runs its handler
    exactly once when everything has arrived, as the same key does later, and the focus stays
    where the user put it."""

    # What is done early, then the boxes shown once everything has arrived and the diameter after
    # them. "page": on the page itself (a click on its empty part), not in a field; the window's
    # script then puts the focus into the diameter field, as at every start.
    CASES = [
        ('Enter', [('Error', DIAMETER_ERROR)], ''),
        ('btCalc', [('Error', DIAMETER_ERROR)], ''),
        ('F1', [('Information', INFORMATION)], 'x'),
        ('page F1', [('Information', INFORMATION)], 'x'),
        ('page Enter', [], 'x'),
        ('keypad', [], '57.5'),
    ]

    def boxes_once_arrived(self, b):
        """The boxes that open once the window runs, each closed with Enter, until the handlers
        are done."""
        boxes = []
        while len(boxes) < 4:
            state = b.script("""
                return Promise.race([fmMain.running.then(() => 'done'), new Promise((resolve) => {
                  const look = () => dlgMessage.open ? resolve('box') : setTimeout(look, 20);
                  look();
                })]);""")
            if state == 'done':
                break
            boxes.append(tuple(b.dialog()[:2]))
            b.keys(Keys.ENTER)
            b.wait(lambda: not b.script('return dlgMessage.open'))
        return boxes

    def early(self, b, action):
        b.click('edDiam')
        if action == 'keypad':
            b.keys('57')
            b.keypad_decimal()
            b.keys('5')
            return
        b.keys('x')
        if action.startswith('page'):
            b.script('document.activeElement.blur()')
            action = action.split()[1]
        if action == 'btCalc':
            b.click('btCalc')
        else:
            b.keys({'Enter': Keys.ENTER, 'F1': Keys.F1}[action])

    def test_early_input_runs_once(self):
        b = browser.launch(wait_for_loads=False)
        try:
            for page in ['site/', 'tubolin.html']:
                for action, boxes, diameter in self.CASES:
                    with self.subTest(page=page, action=action), held_back(PAGE.parent) as (
                            base, arrived):
                        b.navigate(base + page)
                        b.wait(lambda: b.arriving(lambda: b.script(
                            "return document.URL === arguments[0] && "
                            "document.getElementById('btCalc') !== null", base + page)),
                               ARRIVAL_SECONDS)
                        self.assertFalse(b.script(
                            "return performance.getEntriesByName('tubolin-window').length > 0"))
                        self.early(b, action)
                        arrived.set()
                        b.wait_for_module()
                        self.assertEqual(self.boxes_once_arrived(b), boxes)
                        self.assertEqual((b.value('edDiam'), b.focused()), (diameter, 'edDiam'))
        finally:
            b.quit()

    def test_valid_input_gives_its_results(self):
        b = browser.launch(wait_for_loads=False)
        try:
            for finish, focus in [('Enter', 'edSt'), ('btCalc', 'btCalc')]:
                with self.subTest(finish=finish), held_back(PAGE.parent) as (base, arrived):
                    b.navigate(base + 'site/')
                    b.wait(lambda: b.arriving(lambda: b.script(
                        "return document.URL === arguments[0] && "
                        "document.getElementById('btCalc') !== null", base + 'site/')),
                           ARRIVAL_SECONDS)
                    b.click('edDiam')
                    b.keys('57')
                    b.click('edSt')
                    b.keys('3.5')
                    if finish == 'Enter':
                        b.keys(Keys.ENTER)
                    else:
                        b.click(finish)
                    arrived.set()
                    b.wait_for_module()
                    browser.wait_until(lambda: b.value('edPogMass') != '', timeout=2)
                    self.assertEqual([b.value(name) for name in
                                      ['edDiam', 'edSt', 'edL', 'edPogMass', 'edMass']],
                                     ['57', '3.5', '', '4.62', ''])
                    # WebKitGTK's MiniBrowser puts the focus back into the autofocus field once
                    # the page has loaded, by no script of the page's (seen with a focusin
                    # listener), even with the autofocus attribute gone.
                    if ENGINE != 'webkit':
                        self.assertEqual(b.focused(), focus)
        finally:
            b.quit()


@only_in('chromium', 'firefox')
class TouchTest(PageTest):
    """A phone, 360 x 640 CSS pixels: used by touch in Chromium, which can emulate one, and by
    clicks in a viewport of that size in Firefox. WebKitGTK's MiniBrowser window does not get
    narrower than 447 pixels."""

    width, height = 360, 640

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if ENGINE == 'chromium':
            cls.browser.cdp('Emulation.setDeviceMetricsOverride', width=cls.width,
                            height=cls.height, deviceScaleFactor=2, mobile=True)
            cls.browser.cdp('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def tap(self, element_id):
        if ENGINE != 'chromium':
            self.click(element_id)
            return
        x, y = self.script(f"""
            const box = document.getElementById('{element_id}').getBoundingClientRect();
            return [box.left + box.width / 2, box.top + box.height / 2];""")
        for kind, points in [('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])]:
            self.browser.cdp('Input.dispatchTouchEvent', type=kind, touchPoints=points)

    def test_the_window_fills_the_width(self):
        sizes = self.script("""
            const window = document.getElementById('fmMain').getBoundingClientRect();
            return [innerWidth, innerHeight, window.left, window.right, window.bottom,
                    document.documentElement.scrollWidth];""")
        width, height, left, right, bottom, scroll_width = sizes
        self.assertEqual((width, height), (self.width, self.height))
        self.assertGreaterEqual(left, 0)
        self.assertLessEqual(right, width)
        self.assertGreater(right - left, 0.9 * width)
        self.assertLessEqual(bottom, height)
        self.assertLessEqual(scroll_width, width)

    def test_used_by_touch(self):
        b = self.browser
        self.tap('edDiam')
        self.assertEqual(b.focused(), 'edDiam')
        self.keys('57', Keys.TAB, '3.5', Keys.TAB, '12')
        self.tap('btCalc')
        self.assertEqual(self.results(), ('4.62', '55.4'))
        b.screenshot(screenshot('phone.png'))
        self.tap('btAbout')
        self.assertEqual(b.wait_for_dialog()[0], 'Information')
        # The box fits the screen and scrolls sideways to show its lines of hyphens whole.
        box, scroller = self.script("""
            const box = document.getElementById('dlgMessage').getBoundingClientRect();
            const message = document.querySelector('#dlgMessage .message');
            return [[box.left, box.right], [message.scrollWidth, message.clientWidth]];""")
        self.assertGreaterEqual(box[0], 0)
        self.assertLessEqual(box[1], self.width)
        self.assertGreater(scroller[0], scroller[1])
        WindowTest.assertDashLinesWhole(self)
        b.screenshot(screenshot('phone-information.png'))
        self.close_dialog(tap=lambda: self.tap('dlgOk'))
        self.assertEqual(self.results(), ('4.62', '55.4'))


class NarrowScreenTest(PageTest):
    """A phone's width, 360 x 640, in every engine (WebKitGTK's MiniBrowser gets no narrower than
    its own least width): the information box's sentences wrap at the width the screen shows, so
    that every word is read without scrolling; only the lines of hyphens reach past it, whole."""

    language = 'ru-RU'
    width, height = 360, 640

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if ENGINE == 'chromium':  # its window gets no narrower than 500 pixels
            cls.browser.cdp('Emulation.setDeviceMetricsOverride', width=cls.width,
                            height=cls.height, deviceScaleFactor=2, mobile=True)

    def test_information_is_read_without_scrolling(self):
        b = self.browser
        self.click('btAbout')
        self.assertEqual(b.wait_for_dialog()[1], INFORMATION)
        width, hidden = self.script("""
            const dialog = document.getElementById('dlgMessage').getBoundingClientRect();
            const message = document.querySelector('#dlgMessage .message');
            const shown = message.getBoundingClientRect();
            const right = Math.min(innerWidth, dialog.right, shown.left + message.clientWidth);
            const bottom = Math.min(innerHeight, dialog.bottom, shown.top + message.clientHeight);
            const left = Math.max(0, dialog.left, shown.left);
            const top = Math.max(0, dialog.top, shown.top);
            // Every word of the text, measured by a range: most are no element of their own.
            const words = [];
            const walker = document.createTreeWalker(document.getElementById('dlgText'),
                                                     NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
              for (const match of node.textContent.matchAll(/\S+/g)) {
                const range = document.createRange();
                range.setStart(node, match.index);
                range.setEnd(node, match.index + match[0].length);
                words.push([match[0], [...range.getClientRects()]]);
              }
            }
            return [innerWidth, words
                .filter(([word]) => !/^-+$/.test(word))
                .filter(([, boxes]) => boxes.some((box) =>
                    box.left < left - 0.5 || box.right > right + 0.5 ||
                    box.top < top - 0.5 || box.bottom > bottom + 0.5))
                .map(([word]) => word)];""")
        self.assertLessEqual(width, 480 if ENGINE == 'webkit' else self.width)
        self.assertEqual(hidden, [])
        WindowTest.assertDashLinesWhole(self)
        b.screenshot(screenshot('phone-information-words.png'))
        self.close_dialog(Keys.ENTER)
        # The window at a phone's size after typing on the keypad, for the eye.
        b.click('edDiam')
        self.keys('57', Keys.TAB, Keys.NUMPAD3)
        b.keypad_decimal()
        self.keys(Keys.NUMPAD5, Keys.TAB, '12', Keys.ENTER)
        self.assertEqual(self.results(), ('4,62', '55,4'))
        b.screenshot(screenshot('phone-keypad.png'))


class ScreenshotTest(PageTest):
    """The desktop size: the window, and the information box over it."""

    width, height = 1024, 768

    def test_screenshots(self):
        b = self.browser
        self.type_inputs('57', '3.5', '12')
        self.keys(Keys.ENTER)
        b.screenshot(screenshot('desktop.png'))
        b.screenshot(screenshot('window.png'), 'fmMain')
        self.click('btAbout')
        b.wait_for_dialog()
        b.screenshot(screenshot('desktop-information.png'))
        self.close_dialog(Keys.ENTER)
        self.click('edDiam')
        self.keys('e', Keys.ENTER)
        b.wait_for_dialog()
        b.screenshot(screenshot('desktop-error.png'))
        self.close_dialog(Keys.ESCAPE)


def screenshot(name):
    """Chromium's screenshots keep their plain names; the other engines' are named after them."""
    SCREENSHOTS.mkdir(parents=True, exist_ok=True)
    return SCREENSHOTS / (name if ENGINE == 'chromium' else f'{ENGINE}-{name}')


if __name__ == '__main__':
    unittest.main(verbosity=2)
