# SPDX-License-Identifier: MIT
"""Headless Chromium driven through chromedriver, and a web server on 127.0.0.1, for the tests and
the start-up figures of the web edition."""

import contextlib
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = os.environ.get('TUBOLIN_CHROMIUM', '/usr/bin/chromium')
CHROMEDRIVER = os.environ.get('TUBOLIN_CHROMEDRIVER', '/usr/bin/chromedriver')

# As root Chromium needs --no-sandbox; without the network flags it keeps calling hosts that this
# machine cannot reach.
FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--disable-dev-shm-usage']


class Browser:
    """One Chromium with a fresh profile of its own, removed again by quit()."""

    def __init__(self, language='en-US', width=1024, height=768):
        self.profile = tempfile.mkdtemp(prefix='tubolin-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in FLAGS + [f'--user-data-dir={self.profile}', f'--lang={language}',
                             f'--window-size={width},{height}']:
            options.add_argument(flag)
        options.add_experimental_option('prefs', {'intl.accept_languages': language})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(30)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def open(self, url):
        """Loads the page and waits until its window and module are ready for input."""
        self.driver.get(url)
        self.wait(lambda d: d.execute_script(
            "return performance.getEntriesByName('tubolin-module').length > 0"))

    def wait(self, condition, timeout=10):
        return WebDriverWait(self.driver, timeout).until(condition)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def value(self, element_id):
        return self.element(element_id).get_attribute('value')

    def focused(self):
        return self.driver.execute_script(
            'return document.activeElement ? document.activeElement.id : null;')

    def dialog(self):
        """The open message box as [title, text, role, icon, modal], or None."""
        return self.driver.execute_script("""
            const dialog = document.getElementById('dlgMessage');
            if (!dialog.open) return null;
            return [dialog.querySelector('#dlgTitle').textContent,
                    dialog.querySelector('#dlgText').textContent, dialog.getAttribute('role'),
                    dialog.querySelector('#dlgIcon').className, dialog.matches(':modal')];""")

    def wait_for_dialog(self):
        return self.wait(lambda d: self.dialog())


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.webmanifest': 'application/manifest+json', '.js': 'text/javascript',
                      '.svg': 'image/svg+xml'}

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(folder):
    """Serves `folder` on 127.0.0.1 at a free port; yields its base address."""
    handler = functools.partial(_QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f'http://127.0.0.1:{server.server_address[1]}/', server
    finally:
        server.shutdown()
        server.server_close()
        thread.join()


def wait_until(condition, timeout=10):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return False
