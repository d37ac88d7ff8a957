# SPDX-License-Identifier: MIT
"""Every file of the installable site as nginx sends it through the project's configuration
(web/nginx/), asked for with curl as clients with and without compression ask: its type, the
precompressed file the client accepts (brotli first) and no other, Vary, no-cache with
validators, and the security headers. A browser advertises brotli only to secure or local
origins, so curl asks here.

Environment: TUBOLIN_WEB_SITE (the site folder), TUBOLIN_CURL, and webserver.py's.
"""

import contextlib
import os
import pathlib
import re
import subprocess
import tempfile
import unittest

import webserver

SITE = pathlib.Path(os.environ['TUBOLIN_WEB_SITE']).resolve()
CURL = os.environ.get('TUBOLIN_CURL', 'curl')

# Extension: Content-Type, and whether the build compresses it.
TYPES = {
    '.html': ('text/html; charset=utf-8', True),
    '.js': ('text/javascript; charset=utf-8', True),
    '.wasm': ('application/wasm', True),
    '.webmanifest': ('application/manifest+json; charset=utf-8', True),
    '.svg': ('image/svg+xml; charset=utf-8', True),
    '.png': ('image/png', False),
}
# Accept-Encoding, then the encoding of a compressed file's answer.
ENCODINGS = [(None, None), ('identity', None), ('gzip', 'gzip'), ('br', 'br'),
             ('gzip, deflate, br', 'br'), ('deflate', None)]
SUFFIXES = {None: '', 'gzip': '.gz', 'br': '.br'}


def page_policy():
    """The policy of the page's <meta>, which the header repeats and extends."""
    page = (SITE / 'index.html').read_text(encoding='utf-8')
    return re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', page).group(1)


def site_files():
    """(path in the address, file) of every file a browser asks for, '' being the folder."""
    files = sorted(path.name for path in SITE.iterdir() if path.suffix not in ('.gz', '.br'))
    return [('', 'index.html')] + [(name, name) for name in files]


class ServerTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.resources = contextlib.ExitStack()
        cls.folder = cls.resources.enter_context(tempfile.TemporaryDirectory())
        cls.base, _ = cls.resources.enter_context(webserver.served(SITE))

    @classmethod
    def tearDownClass(cls):
        cls.resources.close()

    def get(self, path, *headers):
        """(status, {lowercase name: value}, body) of a GET with curl."""
        # curl writes no file for an answer without a body.
        body = pathlib.Path(self.folder, 'body')
        body.unlink(missing_ok=True)
        command = [CURL, '--silent', '--show-error', '--dump-header', '-', '--output', str(body)]
        for header in headers:
            command += ['--header', header]
        answer = subprocess.run(command + [self.base + path], check=True, capture_output=True,
                                text=True).stdout
        lines = answer.strip().splitlines()
        status = int(lines[0].split()[1])
        fields = {}
        for line in lines[1:]:
            name, _, value = line.partition(':')
            self.assertNotIn(name.lower(), fields, f'{name} sent twice')
            fields[name.lower()] = value.strip()
        return status, fields, body.read_bytes() if body.exists() else b''

    def test_every_file(self):
        policy = page_policy() + "; frame-ancestors 'none'"
        for path, name in site_files():
            content_type, compressed = TYPES[pathlib.Path(name).suffix]
            for accepted, expected in ENCODINGS:
                encoding = expected if compressed else None
                with self.subTest(file=path or '/', accepted=accepted):
                    status, fields, body = self.get(
                        path, *([f'Accept-Encoding: {accepted}'] if accepted else []))
                    self.assertEqual(status, 200)
                    self.assertEqual(fields.get('content-type'), content_type)
                    self.assertEqual(fields.get('content-encoding'), encoding)
                    self.assertEqual(body, (SITE / (name + SUFFIXES[encoding])).read_bytes())
                    if compressed:
                        self.assertEqual(fields.get('vary'), 'Accept-Encoding')
                    self.assertEqual(fields.get('cache-control'), 'no-cache')
                    self.assertIn('etag', fields)
                    self.assertIn('last-modified', fields)
                    self.assertEqual(fields.get('content-security-policy'), policy)
                    self.assertEqual(fields.get('x-content-type-options'), 'nosniff')
                    self.assertEqual(fields.get('referrer-policy'), 'no-referrer')

    def test_an_unchanged_file_is_not_sent_again(self):
        for path, _ in site_files():
            with self.subTest(file=path or '/'):
                _, fields, _ = self.get(path, 'Accept-Encoding: br')
                status, again, body = self.get(path, 'Accept-Encoding: br',
                                               f'If-None-Match: {fields["etag"]}')
                self.assertEqual((status, body), (304, b''))
                self.assertEqual(again.get('cache-control'), 'no-cache')


if __name__ == '__main__':
    unittest.main(verbosity=2)
