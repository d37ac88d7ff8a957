# SPDX-License-Identifier: MIT
"""Debian's nginx on 127.0.0.1 serving a folder through the project's own configuration
(web/nginx/tubolin.conf and the headers the build writes beside it into build-web/web/nginx/),
for the tests and the start-up figures of the web edition. It runs as an
unprivileged process in the foreground, with its pid, logs and temporary files in a folder of its
own."""

import contextlib
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
NGINX = os.environ.get('TUBOLIN_NGINX', '/usr/sbin/nginx')
CONFIGURATION = pathlib.Path(os.environ.get('TUBOLIN_NGINX_CONFIGURATION',
                                            ROOT / 'build-web' / 'web' / 'nginx'))
# nginx's own list of types, which tubolin.conf includes as a deployer's server does.
MIME_TYPES = pathlib.Path('/etc/nginx/mime.types')
BROTLI_MODULE = os.environ.get('TUBOLIN_NGINX_BROTLI',
                               '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so')
# The snippets the deployer's server includes, tubolin-site.conf aside.
SNIPPETS = ['tubolin.conf', 'tubolin-headers.conf']
# Started as root, nginx's workers would become nobody anyway; the whole server is, from the start.
UNPRIVILEGED = ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups']

MAIN = """daemon off;
worker_processes 1;
pid {prefix}/nginx.pid;
error_log {prefix}/error.log;
load_module {brotli};
events {{ worker_connections 64; }}
http {{
    access_log off;
    client_body_temp_path {prefix}/client_body;
    proxy_temp_path {prefix}/proxy;
    fastcgi_temp_path {prefix}/fastcgi;
    uwsgi_temp_path {prefix}/uwsgi;
    scgi_temp_path {prefix}/scgi;
    server {{
        listen 127.0.0.1:{port};
        root {root};
        include snippets/tubolin.conf;
    }}
}}
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def write_configuration(prefix, root, port):
    snippets = prefix / 'snippets'
    snippets.mkdir(exist_ok=True)
    for name in SNIPPETS:
        shutil.copy(CONFIGURATION / name, snippets)
    shutil.copy(MIME_TYPES, prefix)
    main = prefix / 'nginx.conf'
    main.write_text(MAIN.format(prefix=prefix, brotli=BROTLI_MODULE, port=port, root=root),
                    encoding='utf-8')
    return main


def start(prefix, root):
    """nginx on a free port of 127.0.0.1, as (process, port). nginx cannot take port 0, so the
    port is chosen first, and chosen again if another process takes it in between."""
    command = [] if os.geteuid() else UNPRIVILEGED
    if command:
        shutil.chown(prefix, 'nobody', 'nogroup')
    log, pid = prefix / 'error.log', prefix / 'nginx.pid'
    for _ in range(5):
        port = free_port()
        main = write_configuration(prefix, root, port)
        for old in (log, pid):
            old.unlink(missing_ok=True)
        process = subprocess.Popen(command + [NGINX, '-p', f'{prefix}/', '-c', str(main),
                                              '-e', str(log)])
        # nginx writes its pid once it holds its port; another program's answer there proves
        # nothing.
        deadline = time.monotonic() + 20
        while process.poll() is None and not pid.exists() and time.monotonic() < deadline:
            time.sleep(0.02)
        if process.poll() is None:
            if pid.exists():
                return process, port
            process.kill()
            process.wait()
            raise RuntimeError(f'nginx did not take port {port} within 20 s')
        if 'Address already in use' not in log.read_text(encoding='utf-8', errors='replace'):
            raise RuntimeError(f'nginx did not start:\n{log.read_text(errors="replace")}')
    raise RuntimeError('nginx found no free port')


@contextlib.contextmanager
def served(folder):
    """Serves `folder` on 127.0.0.1 at a free port; yields its base address and the nginx
    process. The folder must be readable by all when the tests run as root."""
    if not os.geteuid() and os.stat(folder).st_mode & 0o005 != 0o005:
        raise PermissionError(f'{folder} must be readable by all: nginx runs as nobody')
    with tempfile.TemporaryDirectory(prefix='tubolin-nginx-') as prefix:
        process, port = start(pathlib.Path(prefix), pathlib.Path(folder).resolve())
        try:
            yield f'http://127.0.0.1:{port}/', process
        finally:
            process.terminate()
            process.wait()
