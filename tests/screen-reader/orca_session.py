# SPDX-License-Identifier: MIT
"""A headless desktop with Orca listening, for tests that press keys and assert what it says.

Everything is the session's own and ends with it: an Xvfb, a D-Bus session bus (on which the AT-SPI
bus starts), a speech-dispatcher with the espeak-ng module and a sound device that plays nothing
(instantly, so Orca never stalls on speech), openbox, and Orca itself with a private preference
folder and its debug log, whose SPEECH OUTPUT lines are what it said. The locale is ru_RU.UTF-8,
made with localedef into a private folder, so Orca speaks Russian and the windows use the comma.

Orca is started as its Python program, not through `orca --replace`, which kills every process
of the user named "orca".
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

LOCALE = 'ru_RU.UTF-8'
# Orca writes the text it speaks and, in the same line, the voice it speaks it with.
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{[^\n]*\})?\s*$", re.DOTALL)
# Each entry of the log starts with its time; a text spoken over several lines continues the entry.
ENTRY_START = re.compile(r'^\d\d:\d\d:\d\d\.\d+ - ', re.MULTILINE)
# The language speech-dispatcher speaks it in, logged after it.
SD_LANGUAGE = re.compile(r"SD rate .*, language (\S+)")

SPEECHD_CONF = '''\
CommunicationMethod "unix_socket"
SocketPath "{socket}"
LogLevel 3
LogDir "{logs}"
Timeout 0
DefaultModule espeak-ng
DefaultLanguage "ru"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
SymbolsPreproc "char"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
'''

# Orca's preferences: speech through speech-dispatcher, no braille, the desktop keyboard layout
# (KP_Enter is "Where am I"), and no key echo, so that each key's utterances are the window's.
ORCA_SETTINGS = '''\
{
  "general": {
    "enableSpeech": true,
    "enableBraille": false,
    "enableBrailleMonitor": false,
    "enableKeyEcho": false,
    "enableEchoByCharacter": false,
    "enableEchoByWord": false,
    "enableTutorialMessages": false,
    "keyboardLayout": 1,
    "speechServerFactory": "speechdispatcherfactory",
    "speechServerInfo": ["Default Synthesizer", "default"],
    "firstStartCompleted": true
  },
  "keybindings": {},
  "pronunciations": {},
  "profiles": {
    "default": {
      "profile": ["Default", "default"],
      "enableSpeech": true,
      "enableBraille": false,
      "enableKeyEcho": false,
      "enableEchoByCharacter": false,
      "enableEchoByWord": false,
      "enableTutorialMessages": false,
      "keyboardLayout": 1
    }
  }
}
'''


class Utterance:
    def __init__(self, text, voice):
        self.text = text
        self.voice = voice
        self.language = None

    def __repr__(self):
        return repr(self.text)


class OrcaSession:
    """Start with `with OrcaSession() as session:`; session.env is the environment for the
    program under test; session.press(keys) presses keys and returns what Orca said."""

    def __init__(self, quiet=0.8, deadline=15.0):
        self.quiet = quiet
        self.deadline = deadline
        self.folder = tempfile.mkdtemp(prefix='orca-session-')
        self.processes = []
        self.env = None
        self.log = os.path.join(self.folder, 'orca-debug.log')
        self.position = 0

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exception):
        self.stop()

    def path(self, name):
        return os.path.join(self.folder, name)

    def spawn(self, command, log_name, **kwargs):
        log = open(self.path(log_name), 'wb')
        process = subprocess.Popen(command, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                   start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        home = self.path('home')
        os.mkdir(home)
        locales = self.path('locales')
        os.mkdir(locales)
        subprocess.run(['localedef', '-i', 'ru_RU', '-f', 'UTF-8',
                        os.path.join(locales, LOCALE)], check=True)
        self.env = {
            'PATH': os.environ.get('PATH', '/usr/bin:/bin'),
            'HOME': home,
            'XDG_CONFIG_HOME': os.path.join(home, '.config'),
            'XDG_DATA_HOME': os.path.join(home, '.local', 'share'),
            'XDG_CACHE_HOME': os.path.join(home, '.cache'),
            'XDG_RUNTIME_DIR': self.path('runtime'),
            'LOCPATH': locales,
            'LANG': LOCALE,
            'LANGUAGE': 'ru',
            'LC_ALL': LOCALE,
            'NO_AT_BRIDGE': '0',
            'GTK_MODULES': 'gail:atk-bridge',
        }
        os.mkdir(self.env['XDG_RUNTIME_DIR'], 0o700)
        self.start_display()
        self.start_bus()
        self.start_speech()
        self.spawn(['openbox', '--sm-disable'], 'openbox.log')
        self.start_orca()

    def start_display(self):
        read, write = os.pipe()
        self.spawn(['Xvfb', '-displayfd', str(write), '-screen', '0', '1024x768x24',
                    '-nolisten', 'tcp', '-noreset'], 'xvfb.log', pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as display:
            number = display.readline().strip()
        if not number:
            raise RuntimeError('Xvfb gave no display')
        self.env['DISPLAY'] = ':' + number

    def start_bus(self):
        read, write = os.pipe()
        self.spawn(['dbus-daemon', '--session', '--nofork', '--nopidfile',
                    '--print-address=%d' % write], 'dbus.log', pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as address:
            self.env['DBUS_SESSION_BUS_ADDRESS'] = address.readline().strip()
        if not self.env['DBUS_SESSION_BUS_ADDRESS']:
            raise RuntimeError('dbus-daemon gave no address')

    def start_speech(self):
        configuration = self.path('speech-dispatcher')
        os.mkdir(configuration)
        os.mkdir(os.path.join(configuration, 'logs'))
        shutil.copytree('/etc/speech-dispatcher/modules', os.path.join(configuration, 'modules'))
        socket = os.path.join(configuration, 'speechd.sock')
        with open(os.path.join(configuration, 'speechd.conf'), 'w') as conf:
            conf.write(SPEECHD_CONF.format(socket=socket,
                                           logs=os.path.join(configuration, 'logs')))
        self.env['SPEECHD_ADDRESS'] = 'unix_socket:' + socket
        self.spawn(['speech-dispatcher', '-s', '-t', '0', '-C', configuration,
                    '-S', socket, '-P', os.path.join(configuration, 'pid')],
                   'speech-dispatcher.log')
        self.wait_for(lambda: os.path.exists(socket), 'speech-dispatcher did not open its socket')

    def start_orca(self):
        prefs = self.path('orca-prefs')
        os.mkdir(prefs)
        with open(os.path.join(prefs, 'user-settings.conf'), 'w') as settings:
            settings.write(ORCA_SETTINGS)
        launcher = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'orca-launch')
        self.orca = self.spawn(['/usr/bin/python3', launcher, '-u', prefs, '-d', 'braille',
                                '-d', 'braille-monitor', '--debug-file', self.log], 'orca.log')
        self.wait_for(lambda: self.log_contains('SPEECH OUTPUT'), 'Orca said nothing at its start')
        self.wait_quiet()

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.processes = []
        if os.environ.get('TUBOLIN_ORCA_KEEP'):
            print('orca session kept in', self.folder)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    def wait_for(self, condition, message, deadline=None):
        end = time.monotonic() + (deadline or self.deadline)
        while not condition():
            if time.monotonic() > end:
                raise RuntimeError(message)
            if self.orca_died():
                raise RuntimeError('Orca ended: ' + self.tail('orca.log'))
            time.sleep(0.05)

    def orca_died(self):
        orca = getattr(self, 'orca', None)
        return orca is not None and orca.poll() is not None

    def tail(self, name, lines=30):
        try:
            with open(self.path(name), errors='replace') as log:
                return ''.join(log.readlines()[-lines:])
        except OSError:
            return ''

    def log_size(self):
        try:
            return os.path.getsize(self.log)
        except OSError:
            return 0

    def log_contains(self, text):
        try:
            with open(self.log, errors='replace') as log:
                return text in log.read()
        except OSError:
            return False

    def wait_quiet(self, first=None, quiet=None, speech=False):
        """Waits until Orca's log has not grown for `quiet` seconds, or at most `deadline`. With
        `first`, waits up to that long for the log to start growing at all or, with `speech`, for
        Orca to say something: on a loaded machine its log can pause for longer than `quiet`
        between a key's event and what it says for it."""
        began = time.monotonic()
        end = began + self.deadline
        size, changed = self.log_size(), began
        # Speech already in the unread log counts: after await_texts the log may never grow again.
        started = first is None or (speech and 'SPEECH OUTPUT' in self.peek_new())
        while time.monotonic() < end:
            time.sleep(0.05)
            now = self.log_size()
            if now != size:
                size, changed = now, time.monotonic()
                started = started or not speech or 'SPEECH OUTPUT' in self.peek_new()
            elif started and time.monotonic() - changed >= (quiet or self.quiet):
                return
            elif not started and time.monotonic() - began >= first:
                return

    def peek_new(self):
        """The log since the last look, left to be read."""
        with open(self.log, 'rb') as log:
            log.seek(self.position)
            return log.read().decode('utf-8', 'replace')

    def read_new(self):
        with open(self.log, 'rb') as log:
            log.seek(self.position)
            data = log.read()
        self.position += len(data)
        return data.decode('utf-8', 'replace')

    def skip(self):
        """Forgets what Orca has said so far."""
        self.wait_quiet(first=0.3)
        self.read_new()

    def said_so_far(self, first=10.0, awaited=()):
        """What Orca has said since the last look, once it has gone quiet (after each of
        `awaited`, as in `press`)."""
        self.await_texts(awaited)
        self.wait_quiet(first=first, speech=True)
        return self.utterances(self.read_new())

    def xdotool(self, *arguments):
        subprocess.run(['xdotool', *arguments], env=self.env, check=True)

    def press(self, *keys, type_text=None, awaited=()):
        """Presses each X key name in turn (or types `type_text`) and returns the utterances
        Orca made for them, once each of `awaited` has been said and its log has gone quiet."""
        self.skip()
        if type_text is not None:
            self.xdotool('type', '--delay', '60', type_text)
        for key in keys:
            self.xdotool('key', '--clearmodifiers', key)
        self.await_texts(awaited)
        self.wait_quiet(first=8.0, speech=True)
        return self.utterances(self.read_new())

    def await_texts(self, awaited, deadline=30.0):
        """Waits up to `deadline` until, for each of `awaited` (a tuple of texts any one of
        which will do), Orca has said one. A window opening takes seconds to answer, and on a
        loaded machine Orca's log can pause for longer than `quiet` between two utterances."""
        end = time.monotonic() + deadline
        while awaited and time.monotonic() < end and not self.orca_died():
            said = ' '.join(utterance.text for utterance in self.utterances(self.peek_new()))
            if all(any(text in said for text in choices) for choices in awaited):
                return
            time.sleep(0.2)

    @staticmethod
    def utterances(text):
        """What Orca said, each with the language speech-dispatcher was set to for it (the line
        that follows its SPEECH OUTPUT line), or None where it did not reach the synthesizer."""
        said = []
        starts = [match.start() for match in ENTRY_START.finditer(text)]
        for line in (text[a:b] for a, b in zip(starts, starts[1:] + [len(text)])):
            match = SPEECH_LINE.search(line)
            if match and match.group(1).strip():
                said.append(Utterance(' '.join(match.group(1).split()), match.group(2)))
                continue
            language = SD_LANGUAGE.search(line)
            if language and said and said[-1].language is None:
                said[-1].language = language.group(1)
        return said

    def wait_for_window(self, name, deadline=60.0):
        """Waits for an X window whose title is `name` and activates it."""
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', name],
                                   env=self.env, capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.strip():
                window = found.stdout.split()[0]
                subprocess.run(['xdotool', 'windowactivate', '--sync', window], env=self.env)
                return window
            time.sleep(0.1)
        raise RuntimeError('no window named ' + name)
