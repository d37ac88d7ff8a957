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
import shutil
import subprocess
import tempfile
import unittest

import webserver

SITE = pathlib.Path(os.environ['TUBOLIN_WEB_SITE']).resolve()
CURL = os.environ.get('TUBOLIN_CURL', 'curl')

# Extension: Content-Type, and whether the build compresses it.
TYPES = {
    '.html': ('text/html; charset=utf-8', True),
    # nginx's mime.types names JavaScript application/javascript up to nginx 1.26.
    '.js': ('application/javascript; charset=utf-8', True),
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


# Files a deployer puts beside the site, which must not go out as application/octet-stream with
# nosniff: (path, Content-Type).
DEPLOYERS_FILES = [('robots.txt', 'text/plain; charset=utf-8'),
                   ('.well-known/security.txt', 'text/plain; charset=utf-8'),
                   ('favicon.ico', 'image/x-icon')]

# The deployer's example as Debian's nginx.conf takes it, with a throw-away certificate.
MAIN = """load_module {brotli};
pid {prefix}/nginx.pid;
events {{ }}
http {{
    include mime.types;
    add_header Strict-Transport-Security "max-age=31536000" always;
    include sites-enabled/*;
}}
"""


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

    def test_a_deployers_own_files_keep_their_types(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            root.chmod(0o755)
            for path, _ in DEPLOYERS_FILES:
                (root / path).parent.mkdir(exist_ok=True)
                (root / path).parent.chmod(0o755)
                (root / path).write_bytes(b'x')
                (root / path).chmod(0o644)
            with webserver.served(root) as (base, _):
                for path, content_type in DEPLOYERS_FILES:
                    with self.subTest(file=path):
                        self.base, saved = base, self.base
                        try:
                            status, fields, _ = self.get(path)
                        finally:
                            self.base = saved
                        self.assertEqual((status, fields.get('content-type')), (200, content_type))

    def test_the_deployers_example_passes_nginx_t(self):
        """tubolin-site.conf as its head tells a deployer to install it, beside a header that the
        http{} level sets for every site: nginx -t finds no error and warns of nothing."""
        with tempfile.TemporaryDirectory() as folder:
            prefix = pathlib.Path(folder)
            (prefix / 'snippets').mkdir()
            (prefix / 'sites-enabled').mkdir()
            for name in webserver.SNIPPETS:
                shutil.copy(webserver.CONFIGURATION / name, prefix / 'snippets')
            shutil.copy(webserver.MIME_TYPES, prefix)
            subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days',
                            '1', '-subj', '/CN=tubolin.example.org', '-keyout',
                            str(prefix / 'key.pem'), '-out', str(prefix / 'cert.pem')],
                           check=True, capture_output=True)
            site = (webserver.CONFIGURATION / 'tubolin-site.conf').read_text(encoding='utf-8')
            site = re.sub(r'ssl_certificate (\S+);', f'ssl_certificate {prefix}/cert.pem;', site)
            site = re.sub(r'ssl_certificate_key (\S+);', f'ssl_certificate_key {prefix}/key.pem;',
                          site)
            self.assertEqual(site.count(str(prefix)), 2)
            version = subprocess.run([webserver.NGINX, '-v'], capture_output=True, text=True)
            if re.search(r'nginx/1\.(1\d|2[0-4])\.', version.stderr):
                # As the example says for Debian 12's nginx.
                site, count = re.subn(r'\n *http2 on;', '', site)
                self.assertEqual(count, 1)
                site = site.replace('443 ssl;', '443 ssl http2;')
            (prefix / 'sites-enabled' / 'tubolin').write_text(site, encoding='utf-8')
            (prefix / 'nginx.conf').write_text(
                MAIN.format(brotli=webserver.BROTLI_MODULE, prefix=prefix), encoding='utf-8')
            check = subprocess.run([webserver.NGINX, '-t', '-p', f'{prefix}/', '-c',
                                    str(prefix / 'nginx.conf'), '-e', str(prefix / 'error.log')],
                                   capture_output=True, text=True)
            self.assertEqual(check.returncode, 0, check.stderr)
            self.assertNotRegex(check.stderr, r'\[(warn|emerg|alert|crit|error)\]')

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
