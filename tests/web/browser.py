# SPDX-License-Identifier: MIT
"""The browsers the web edition is tested in, behind one small interface, for the tests and the
start-up figures of the web edition.

- chromium: headless Chromium through chromedriver (Selenium);
- firefox: headless Firefox ESR through puppeteer-core over WebDriver BiDi (firefox_bridge.js);
- webkit: WebKitGTK's MiniBrowser through WebKitWebDriver (Selenium), under a virtual display.
"""

import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select
from selenium.webdriver.webkitgtk.options import Options as WebKitGTKOptions
from selenium.webdriver.webkitgtk.service import Service as WebKitGTKService

CHROMIUM = os.environ.get('TUBOLIN_CHROMIUM', '/usr/bin/chromium')
CHROMEDRIVER = os.environ.get('TUBOLIN_CHROMEDRIVER', '/usr/bin/chromedriver')
FIREFOX = os.environ.get('TUBOLIN_FIREFOX', '/usr/bin/firefox-esr')
PUPPETEER = os.environ.get('TUBOLIN_PUPPETEER', '')
WEBKIT_DRIVER = os.environ.get('TUBOLIN_WEBKIT_DRIVER', '/usr/bin/WebKitWebDriver')
MINIBROWSER = os.environ.get('TUBOLIN_MINIBROWSER',
                             '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser')
ENGINE = os.environ.get('TUBOLIN_WEB_ENGINE', 'chromium')

# As root Chromium needs --no-sandbox; without the network flags it keeps calling hosts that this
# machine cannot reach.
FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--disable-dev-shm-usage']


def wait_until(condition, timeout=10):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return False


class Browser:
    """What the tests ask of any engine; the engines below supply open, script, keys, click,
    pick, title, screenshot and quit."""

    engine = None
    # WebKitGTK 2.50's web process crashes at the next page load once a script has read an input's
    # `labels`.
    reads_labels = True

    def wait(self, condition, timeout=10):
        """Waits until condition() is true and returns its value."""
        result = []

        def met():
            value = condition()
            result[:] = [value]
            return bool(value)

        if not wait_until(met, timeout):
            raise TimeoutError(f'{self.engine}: still not so after {timeout} s')
        return result[0]

    def arriving(self, condition):
        """Whether condition() holds on a page that may still be arriving (or not yet begun),
        whose document a script may find gone."""
        try:
            return condition()
        except Exception:  # noqa: BLE001 - each driver has its own error for a page in between
            return False

    def wait_for_module(self):
        """Waits for the marks the page sets once its window takes input and its module is in."""
        if not wait_until(lambda: self.script(
                "return performance.getEntriesByName('tubolin-module').length > 0")):
            raise AssertionError(f'{self.engine}: the page never got ready for input')

    def value(self, element_id):
        return self.script('return document.getElementById(arguments[0]).value', element_id)

    def attribute(self, element_id, name):
        return self.script(
            'return document.getElementById(arguments[0]).getAttribute(arguments[1])', element_id,
            name)

    def text(self, element_id):
        return self.script('return document.getElementById(arguments[0]).textContent', element_id)

    def selected(self, element_id):
        return self.script(
            'const list = document.getElementById(arguments[0]);'
            'return list.options[list.selectedIndex].text;', element_id)

    def focus(self, element_id):
        self.script('document.getElementById(arguments[0]).focus()', element_id)

    def focused(self):
        return self.script('return document.activeElement ? document.activeElement.id : null;')

    def dialog(self):
        """The open message box as [title, text, role, icon, modal], or None."""
        return self.script("""
            const dialog = document.getElementById('dlgMessage');
            if (!dialog.open) return null;
            return [dialog.querySelector('#dlgTitle').textContent,
                    dialog.querySelector('#dlgText').textContent, dialog.getAttribute('role'),
                    dialog.querySelector('#dlgIcon').className, dialog.matches(':modal')];""")

    def wait_for_dialog(self):
        return self.wait(self.dialog)

    def chord(self, modifier, key):
        self.press([('down', modifier), ('down', key), ('up', key), ('up', modifier)])

    def keys(self, *texts):
        """Real key presses into whatever has the focus: each character of each text."""
        self.press([(kind, c) for text in texts for c in text for kind in ('down', 'up')])

    def keypad_decimal(self):
        """The keypad's decimal key as the driver sends it: "." whatever the layout."""
        self.keys('\ue028')


class SeleniumBrowser(Browser):
    """Chromium and WebKitGTK, both through a WebDriver of Selenium."""

    driver = None

    def navigate(self, url):
        """Starts loading a page and returns at once: the driver was started not to wait for
        loads (wait_for_loads=False)."""
        self.driver.get(url)

    def open(self, url):
        """Loads the page and waits until its window and module are ready for input."""
        self.driver.get(url)
        self.wait_for_module()

    def script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def press(self, actions):
        chain = ActionChains(self.driver)
        for kind, key in actions:
            if kind == 'down':
                chain.key_down(key)
            else:
                chain.key_up(key)
        chain.perform()

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def pick(self, element_id, index):
        Select(self.driver.find_element(By.ID, element_id)).select_by_index(index)

    def title(self):
        return self.driver.title

    def screenshot(self, path, element_id=None):
        if element_id:
            self.driver.find_element(By.ID, element_id).screenshot(str(path))
        else:
            self.driver.save_screenshot(str(path))

    def version(self):
        return self.driver.capabilities.get('browserVersion')

    def windows(self):
        return self.driver.window_handles

    def window(self):
        return self.driver.current_window_handle

    def switch(self, handle):
        self.driver.switch_to.window(handle)

    def close(self):
        self.driver.close()


class Chromium(SeleniumBrowser):
    """One headless Chromium with a fresh profile of its own, removed again by quit()."""

    engine = 'chromium'

    def __init__(self, language='en-US', width=1024, height=768, wait_for_loads=True):
        self.profile = tempfile.mkdtemp(prefix='tubolin-chromium-')
        options = webdriver.ChromeOptions()
        if not wait_for_loads:
            # Commands go to a page that is still arriving, as a user's input does.
            options.page_load_strategy = 'none'
        options.binary_location = CHROMIUM
        for flag in FLAGS + [f'--user-data-dir={self.profile}', f'--lang={language}',
                             f'--window-size={width},{height}']:
            options.add_argument(flag)
        options.add_experimental_option('prefs', {'intl.accept_languages': language})
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        self.driver = webdriver.Chrome(service=ChromeService(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(30)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def console(self):
        """What the pages wrote to the console since the last call, the browser's own reports
        (a blocked script, say) included."""
        return [entry['message'] for entry in self.driver.get_log('browser')]

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def keypad_decimal(self):
        """The key as a Russian layout makes it: "," from the keypad (its code), which only
        Chromium's own protocol can send."""
        key = {'key': ',', 'code': 'NumpadDecimal', 'windowsVirtualKeyCode': 110,
               'location': 3}
        self.cdp('Input.dispatchKeyEvent', type='keyDown', text=',', **key)
        self.cdp('Input.dispatchKeyEvent', type='keyUp', **key)


class VirtualDisplay:
    """An Xvfb of its own on a free display number."""

    def __init__(self, width=1280, height=1024):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', f'{width}x{height}x24',
             '-nolisten', 'tcp'], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            self.name = ':' + answer.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


class WebKit(SeleniumBrowser):
    """WebKitGTK's MiniBrowser under a virtual display of its own. Its language is named by the
    process's locale (ru_RU.UTF-8 gives ru-RU), so each language is made a locale of its own; "C"
    is the C locale of every Debian, C.utf8."""

    engine = 'webkit'
    reads_labels = False

    def __init__(self, language='en-US', width=1024, height=768, wait_for_loads=True):
        self.locales = tempfile.mkdtemp(prefix='tubolin-locales-')
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith('LC_') and key not in ('LANG', 'LANGUAGE')}
        if language == 'C':
            environment['LC_ALL'] = 'C.utf8'
        else:
            name = language.replace('-', '_')
            # The figures are those of the language's country; the name is what WebKit reports.
            source = 'ru_RU' if language.startswith('ru') else 'en_US'
            subprocess.run(['localedef', '-i', source, '-f', 'UTF-8',
                            os.path.join(self.locales, name)], check=True)
            environment.update(LOCPATH=self.locales, LC_ALL=name)
        self.display = VirtualDisplay()
        environment['DISPLAY'] = self.display.name
        try:
            self.service = WebKitGTKService(WEBKIT_DRIVER, env=environment)
            self.service.start()
            options = WebKitGTKOptions()
            options.binary_location = MINIBROWSER
            options.add_argument('--automation')
            if not wait_for_loads:
                options.page_load_strategy = 'none'
            self.driver = webdriver.Remote(self.service.service_url, options=options)
            # The page gets width x height, the window's frame around it.
            self.driver.set_window_size(width, height)
            inner = self.driver.execute_script('return [innerWidth, innerHeight]')
            self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])
            self.driver.set_script_timeout(30)
        except BaseException:
            self.display.stop()
            shutil.rmtree(self.locales, ignore_errors=True)
            raise

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.service.stop()
            self.display.stop()
            shutil.rmtree(self.locales, ignore_errors=True)


class Firefox(Browser):
    """Headless Firefox ESR driven by puppeteer-core over WebDriver BiDi, through
    firefox_bridge.js; every page opens in a new tab."""

    engine = 'firefox'

    def __init__(self, language='en-US', width=1024, height=768, wait_for_loads=True):
        # Every load is waited for by open(); navigate() waits for none.
        del wait_for_loads
        environment = dict(os.environ, TUBOLIN_PUPPETEER=PUPPETEER, TUBOLIN_FIREFOX=FIREFOX,
                           TUBOLIN_LANGUAGE=language, TUBOLIN_WIDTH=str(width),
                           TUBOLIN_HEIGHT=str(height))
        bridge = pathlib.Path(__file__).with_name('firefox_bridge.js')
        self.process = subprocess.Popen(['node', str(bridge)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, env=environment, text=True)
        self.next_id = 0
        if not json.loads(self.process.stdout.readline() or '{}').get('ready'):
            self.process.wait()
            raise RuntimeError('Firefox did not start')

    def call(self, op, **parameters):
        self.next_id += 1
        self.process.stdin.write(json.dumps({'id': self.next_id, 'op': op, **parameters}) + '\n')
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        if 'error' in answer:
            raise RuntimeError(f'firefox {op}: {answer["error"]}')
        return answer['result']

    def quit(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()

    def open(self, url):
        self.call('open', url=url)
        self.wait_for_module()

    def navigate(self, url):
        """Starts loading a page and returns at once."""
        self.call('navigate', url=url)

    def script(self, body, *args):
        return self.call('script', body=body, args=list(args))

    def press(self, actions):
        self.call('keys', actions=actions)

    def click(self, element_id):
        self.call('click', selector=f'#{element_id}')

    def pick(self, element_id, index):
        """The user's pick by keyboard, as Firefox offers no click into a closed list's entries."""
        self.focus(element_id)
        now = self.script('return document.getElementById(arguments[0]).selectedIndex', element_id)
        step = '\ue015' if index > now else '\ue013'
        self.keys(step * abs(index - now))

    def title(self):
        return self.call('title')

    def screenshot(self, path, element_id=None):
        self.call('screenshot', path=str(path), selector=f'#{element_id}' if element_id else None)

    def version(self):
        return self.call('version')

    def windows(self):
        return self.call('windows')

    def window(self):
        return self.call('window')

    def switch(self, handle):
        self.call('switch', handle=handle)

    def close(self):
        self.call('close')


ENGINES = {'chromium': Chromium, 'firefox': Firefox, 'webkit': WebKit}


def launch(language='en-US', width=1024, height=768, engine=None, wait_for_loads=True):
    return ENGINES[engine or ENGINE](language, width, height, wait_for_loads)

