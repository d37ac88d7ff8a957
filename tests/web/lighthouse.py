# SPDX-License-Identifier: MIT
"""Lighthouse from npm (build-web/test-tools) on Debian's Chromium, for the audit test and the
start-up figures of the web edition."""

import json
import os
import pathlib
import subprocess

import browser

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
LIGHTHOUSE = os.environ.get(
    'TUBOLIN_LIGHTHOUSE', str(ROOT / 'build-web/test-tools/node_modules/lighthouse/cli/index.js'))
NODE = os.environ.get('TUBOLIN_NODE', 'node')


def audit(url, form_factor, report, categories):
    """Lighthouse's report on `url` as a phone ('mobile') or a desktop sees it, as a dict; the
    JSON is kept in `report`."""
    command = [NODE, LIGHTHOUSE, url, '--quiet', '--no-enable-error-reporting', '--output=json',
               f'--output-path={report}', f'--chrome-flags={" ".join(browser.FLAGS)}',
               '--only-categories=' + ','.join(categories)]
    if form_factor == 'desktop':
        command.append('--preset=desktop')
    environment = {**os.environ, 'CHROME_PATH': browser.CHROMIUM}
    subprocess.run(command, check=True, env=environment, timeout=240)
    return json.loads(pathlib.Path(report).read_text(encoding='utf-8'))
