# SPDX-License-Identifier: MIT
"""Lighthouse on the installable site, served by nginx from 127.0.0.1 through web/nginx/, as a
phone and as a desktop sees it: accessibility, best practices and SEO must pass every audit. The one failure allowed is
target-size for "?", whose size and place beside "Расчет" the window's geometry fixes (on a phone
the window is scaled up and it passes). Performance depends on the machine: printed, not asserted.

Environment: TUBOLIN_WEB_SITE (the site folder), TUBOLIN_LIGHTHOUSE (Lighthouse's cli/index.js),
TUBOLIN_NODE, TUBOLIN_CHROMIUM, and webserver.py's.
"""

import os
import pathlib
import re
import sys
import tempfile
import unittest

import lighthouse
import webserver

SITE = pathlib.Path(os.environ['TUBOLIN_WEB_SITE']).resolve()
CHECKED = ['accessibility', 'best-practices', 'seo']
# Audit, then the ids of the elements it may fail for.
ALLOWED_FAILURES = {'target-size': {'btAbout'}}
METRICS = ['first-contentful-paint', 'interactive', 'total-blocking-time',
           'largest-contentful-paint']


def failures(report):
    """[(category, audit, title, ids of the elements)] of the audits that did not pass."""
    found = []
    for category in CHECKED:
        for reference in report['categories'][category]['auditRefs']:
            result = report['audits'][reference['id']]
            if result['score'] is None or result['score'] >= 1:
                continue
            items = result.get('details', {}).get('items', [])
            elements = {re.sub(r'.*#', '', item['node']['selector'])
                        for item in items if 'node' in item}
            found.append((category, reference['id'], result['title'], elements))
    return found


class LighthouseTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def check(self, form_factor):
        with webserver.served(SITE) as (url, _):
            report = lighthouse.audit(url, form_factor,
                                      pathlib.Path(self.folder.name, f'{form_factor}.json'),
                                      ['performance'] + CHECKED)
        scores = {name: round(100 * category['score'])
                  for name, category in report['categories'].items()}
        metrics = ', '.join(f'{name} {report["audits"][name]["numericValue"]:.0f} ms'
                            for name in METRICS)
        print(f'{form_factor}: {scores}; {metrics}', file=sys.stderr)
        self.assertEqual(report.get('runtimeError'), None)
        unexpected = [(category, name, title, elements)
                      for category, name, title, elements in failures(report)
                      if not elements or not elements <= ALLOWED_FAILURES.get(name, set())]
        self.assertEqual(unexpected, [])
        # "CSP is effective against XSS" reports without a score: its findings are asserted here.
        # Advice that does not weaken the policy (Medium, e.g. 'unsafe-inline' as a fallback for
        # browsers without hashes, which the policy leaves out) is printed.
        findings = report['audits']['csp-xss'].get('details', {}).get('items', [])
        print(f'{form_factor}: csp-xss: {findings}', file=sys.stderr)
        self.assertEqual([finding for finding in findings
                          if finding.get('severity') not in ('Medium', 'Low')], [])

    def test_mobile(self):
        self.check('mobile')

    def test_desktop(self):
        self.check('desktop')


if __name__ == '__main__':
    unittest.main(verbosity=2)
