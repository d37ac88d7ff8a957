// SPDX-License-Identifier: MIT
// The window TfmMain: it finds the controls the page was built with, routes their events to the
// handlers and applies what calc/ and app/ (the module) decide. kForm holds the texts from app/.
'use strict';

let fmMain = null;

// Writes `text` into `box` so that lines wrap at spaces only, never inside a word: a browser would
// otherwise break a line of hyphens anywhere. The box's text stays `text`, line breaks included.
// Only words with a hyphen, where a browser may break, are kept whole by an element of their own:
// Chromium gives a dialog's description the text of its first 100 nodes only, and an element for
// every word ended the information text at "Pi - 3.14;".
function SetWrappedText(box, text) {
  box.replaceChildren(...text.split(/(\S*-\S*)/).filter((part) => part !== '').map((part) => {
    if (!part.includes('-'))
      return part;
    const word = document.createElement('span');
    word.className = 'word';
    word.textContent = part;
    return word;
  }));
}

// The longest hyphen word's width, which the style keeps the box at where the screen has room (as
// min-content would; WebKit leaves that out of the width it gives the box): a width in pixels
// every engine counts. Without such a word the style's min-content holds.
function FitLongestWord(box) {
  const words = [...box.querySelectorAll('.word')];
  if (words.length === 0) {
    box.style.removeProperty('--longest-word');
    return;
  }
  const longest = Math.max(...words.map((word) => word.getBoundingClientRect().width));
  box.style.setProperty('--longest-word', `${Math.ceil(longest)}px`);
}

// The modal message box: title, icon, text and one "OK", which is the default and answers Esc.
// Resolves once the box is closed; the browser gives the focus back to where it was.
//
// A closed box stays in the accessibility tree, unseen ("leaving"), for two frames more, so that a
// screen reader learns of the focus back in the form before the box goes. While a modal box is
// open, Firefox's tree holds the box alone; were the box to leave in the change that gives the
// form back, Orca 43 would move to the field with the caret without a word, and then take the
// focus arriving there for no change at all.
function ShowMessageBox(kind, title, text) {
  const dialog = fmMain.dlgMessage;
  const box = dialog.querySelector('#dlgText');
  dialog.querySelector('#dlgTitle').textContent = title;
  SetWrappedText(box, text);
  dialog.querySelector('#dlgIcon').className = kind;
  dialog.setAttribute('role', kind === 'information' ? 'dialog' : 'alertdialog');
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => {
      resolve();
      TwoFrames(dialog.ownerDocument.defaultView).then(() => LetBoxGo(dialog));
    }, {once: true});
    dialog.classList.add('leaving');
    dialog.showModal();
    FitLongestWord(box);
  });
}

// A box opened again meanwhile stays.
function LetBoxGo(dialog) {
  if (!dialog.open)
    dialog.classList.remove('leaving');
}

// Resolves after the browser has drawn two frames, and so has told assistive technology what
// changed before.
function TwoFrames(view) {
  return new Promise(
      (resolve) => view.requestAnimationFrame(() => view.requestAnimationFrame(resolve)));
}

// Resolves once the document's window has the focus: a screen reader hears a window it has not
// yet moved to only after that.
function WhenFocused(document) {
  if (document.hasFocus())
    return Promise.resolve();
  return new Promise((resolve) => document.defaultView.addEventListener('focus', () => resolve(),
                                                                         {once: true}));
}

class TfmMain {
  constructor(module) {
    fmMain = this;
    this.root = document.getElementById('fmMain');
    this.dlgMessage = document.getElementById('dlgMessage');
    for (const control of this.root.querySelectorAll('.client > [id]'))
      this[control.id] = control;
    this.module = module;
    this.alwaysOnTopWindow = null;
    // A sentence waiting for its window to take the focus (AnnounceOnceFocused).
    this.pendingAnnouncement = null;
    this.running = Promise.resolve();
    this.ConnectHandlers();
    this.FormCreate();
  }

  // Every handler runs through the general error report, once, here at its edge. The change
  // handlers only empty results and run at once, as typing does; the others run in turn.
  ConnectHandlers() {
    const atOnce = (control, event, handler) =>
      control.addEventListener(event, () => this.RunAtOnce(handler));
    const inTurn = (control, event, handler) =>
      control.addEventListener(event, () => this.RunInTurn(() => this[handler]()));
    // Changes made by code are announced by EmptyEdit() through the same event.
    atOnce(this.edDiam, 'input', 'edDiamChange');
    atOnce(this.edSt, 'input', 'edStChange');
    atOnce(this.edL, 'input', 'edLChange');
    // "change" comes from the user's pick only, never from setting the selection in code.
    atOnce(this.cbMetall, 'change', 'cbMetallChange');
    inTurn(this.btCalc, 'click', 'btCalcClick');
    inTurn(this.btAbout, 'click', 'btAboutClick');
    inTurn(this.btAlwaysOnTop, 'click', 'btAlwaysOnTopClick');
    // Where the early input's script listened, so that a key does the same before and after.
    this.keyDown = (event) => this.KeyDown(event);
    document.addEventListener('keydown', this.keyDown, true);
    window.addEventListener('languagechange', () => delete this.decimalSymbol);
  }

  FormCreate() {
    this.cbMetall.selectedIndex = kForm.carbonSteel;
    if (!TfmMain.CanStayOnTop())
      this.SetHint(this.btAlwaysOnTop, kForm.noOnTopHint);
    else
      this.btAlwaysOnTop.setAttribute('aria-pressed', 'false');
    // The window may have been drawn, and used, before its script ran: a focus the user has
    // taken stays where it is.
    if (!this.root.contains(document.activeElement))
      this.edDiam.focus();
  }

  // What was pressed before the script ran is handled now, in the order it came. The clicks are
  // the script's own and carry no user activation.
  RunEarlyInput(clicked) {
    for (const id of clicked)
      this[id].click();
  }

  KeyDown(event) {
    WindowKeyDown(event, (id) => this[id].click());
  }

  // The browser language's decimal symbol, read when a calculation first needs it (and again after
  // the language changes): the first use of Intl loads the language's data, a large part of the
  // script's start-up on a phone otherwise.
  get decimalSetting() {
    this.decimalSymbol ??= ReadDecimalSymbol();
    return this.decimalSymbol;
  }

  // As a desktop window's message loop: one handler at a time, each after the one before has
  // finished, so that one that waits (for the module, for a box) holds those after it, and a box
  // never opens over another. A calculation that waited reads the fields when it runs.
  RunInTurn(handler) {
    const run = () => this.ReportErrorsOf(handler);
    this.running = this.running.then(run, run);
  }

  // The change handlers: done when the change that ran them returns. Their error's box waits for
  // its turn.
  RunAtOnce(handler) {
    try {
      this[handler]();
    } catch (error) {
      this.RunInTurn(() => this.ShowErrorReport(error));
    }
  }

  // The general error report: a handler's error ends it and is shown; the page goes on.
  async ReportErrorsOf(body) {
    try {
      await body();
    } catch (error) {
      await this.ShowErrorReport(error);
    }
  }

  async ShowErrorReport(error) {
    let report = String((error && error.message) || kForm.unexpectedError);
    try {
      const module = await this.module;
      report = module.ccall('tubolin_with_full_stop', 'string', ['string'], [report]);
    } catch (error) {
      // Without its module the page still reports, only without the full-stop rule.
    }
    await ShowMessageBox('error', kForm.applicationTitle, report);
  }

  // The status region speaks what it is given, the same sentence again too. Emptied with the
  // results, so that a browser that reads it again (Chromium, after a box) never tells stale ones.
  Announce(sentence) {
    this.pendingAnnouncement = null;
    const status = this.root.querySelector('#announcement');
    const again = sentence !== '' && status.textContent === sentence;
    this.announcement = sentence;
    if (!again) {
      status.textContent = sentence;
      return;
    }
    status.textContent = '';
    setTimeout(() => {
      if (this.announcement === sentence)
        status.textContent = sentence;
    }, 100);
  }

  // A window just opened (or gone back to) is heard only once it has the focus, and the page
  // has moved. Nothing waits for that; whatever is announced meanwhile wins.
  AnnounceOnceFocused(sentence) {
    const document = this.root.ownerDocument;
    const asked = {};
    this.pendingAnnouncement = asked;
    WhenFocused(document).then(() => TwoFrames(document.defaultView)).then(() => {
      if (this.pendingAnnouncement === asked)
        this.Announce(sentence);
    });
  }

  EmptyEdit(edit) {
    if (edit.value === '')
      return;
    edit.value = '';
    edit.dispatchEvent(new Event('input'));
  }

  EmptyResults() {
    this.edPogMass.value = '';
    this.edMass.value = '';
    this.Announce('');
  }

  async btCalcClick() {
    const module = await this.module;
    const [kind, text, emptied, focus] = module.ccall('tubolin_calculate', 'string',
        ['string', 'string', 'string', 'number', 'string'],
        [this.edDiam.value, this.edSt.value, this.edL.value, this.cbMetall.selectedIndex,
          this.decimalSetting]).split('\t');
    if (kind === 'results') {
      this.edPogMass.value = text;
      this.edMass.value = emptied;
      // The results are three and four Tabs away, and the focus stays: they are announced.
      this.Announce(focus);
    } else if (kind === 'error') {
      await ShowMessageBox('error', kForm.errorTitle, text);
      // Only now, after the box: emptying runs the change handlers, which empty stale results. An
      // error that names no field to empty or to focus leaves that as it is.
      if (emptied)
        this.EmptyEdit(this[emptied]);
      if (focus)
        this[focus].focus();
    } else {
      await ShowMessageBox('error', kForm.applicationTitle, text);
    }
  }

  cbMetallChange() {
    this.EmptyResults();
  }

  edDiamChange() {
    this.EmptyResults();
  }

  edStChange() {
    this.EmptyResults();
  }

  // The mass of one metre does not depend on the length.
  edLChange() {
    this.edMass.value = '';
    this.Announce('');
  }

  btAboutClick() {
    return ShowMessageBox('information', kForm.informationTitle, kForm.informationText);
  }

  SetHint(control, hint) {
    control.title = hint;
  }

  // The Document Picture-in-Picture window of Chromium-based browsers stays above all others.
  static CanStayOnTop() {
    return 'documentPictureInPicture' in window;
  }

  // Opening that window needs the click's user activation, which a click held behind another
  // handler may have lost (or, made before the script ran, never had); leaving it needs none.
  CanToggleOnTop() {
    const activation = navigator.userActivation;
    return TfmMain.CanStayOnTop() && (this.IsAlwaysOnTop() || !activation || activation.isActive);
  }

  IsAlwaysOnTop() {
    return this.alwaysOnTopWindow !== null;
  }

  async SetAlwaysOnTop(onTop) {
    if (onTop) {
      const pip = await documentPictureInPicture.requestWindow(
          {width: kForm.width, height: kForm.height});
      for (const style of document.head.querySelectorAll('style'))
        pip.document.head.append(style.cloneNode(true));
      pip.document.title = document.title;
      pip.document.documentElement.lang = document.documentElement.lang;
      pip.document.documentElement.classList.add('on-top');
      this.MoveWindowTo(pip.document.body);
      pip.document.addEventListener('keydown', this.keyDown, true);
      // The keys follow the form: a browser may leave the new window without the focus (headless
      // Firefox now and then gives it to neither window), and Space then presses none of its
      // buttons.
      pip.focus();
      // Closed by the user: the window comes back, in the normal state.
      pip.addEventListener('pagehide', () => {
        if (this.alwaysOnTopWindow === pip)
          this.LeaveOnTopWindow();
      });
      this.alwaysOnTopWindow = pip;
    } else {
      const pip = this.alwaysOnTopWindow;
      this.LeaveOnTopWindow();
      pip.close();
    }
  }

  LeaveOnTopWindow() {
    this.alwaysOnTopWindow = null;
    this.MoveWindowTo(document.body);
    this.ShowOnTopState();
  }

  // The form and its box go together. A box still leaving is gone: the window it was drawn in
  // may draw no more frames.
  MoveWindowTo(body) {
    LetBoxGo(this.dlgMessage);
    body.prepend(this.root, this.dlgMessage);
  }

  ShowOnTopState() {
    const onTop = this.IsAlwaysOnTop();
    this.SetHint(this.btAlwaysOnTop, onTop ? kForm.clearOnTopHint : kForm.setOnTopHint);
    this.btAlwaysOnTop.setAttribute('aria-pressed', String(onTop));
  }

  // Without an activation to open the always-on-top window, a click does what it does where
  // there is none.
  async btAlwaysOnTopClick() {
    if (this.CanToggleOnTop()) {
      await this.SetAlwaysOnTop(!this.IsAlwaysOnTop());
      this.ShowOnTopState();
    }
    // Results computed for another metal must not stay beside carbon steel.
    if (this.cbMetall.selectedIndex !== kForm.carbonSteel)
      this.EmptyResults();
    this.cbMetall.selectedIndex = kForm.carbonSteel;
    this.edDiam.focus();
    // The list changed without a word, and the focus left the button.
    this.AnnounceOnceFocused(
        this.IsAlwaysOnTop() ? kForm.onTopOnAnnouncement : kForm.onTopOffAnnouncement);
  }
}

// A language that is no valid tag ("C" from a browser under the C locale, "x-bogus") is a setting
// that cannot be read: as in the desktop editions, the results then take the point.
function ReadDecimalSymbol() {
  let parts = [];
  try {
    parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  } catch (error) {
    if (!(error instanceof RangeError))
      throw error;
  }
  const decimal = parts.find((part) => part.type === 'decimal');
  return decimal ? decimal.value : '';
}

// The page's policy lets a script address come only from its Trusted Types policy "tubolin", which
// makes no address but the service worker's.
function WorkerScriptUrl(url) {
  if (!window.trustedTypes)
    return url;
  const policy = trustedTypes.createPolicy('tubolin', {
    createScriptURL(address) {
      if (address !== 'sw.js')
        throw new TypeError(`not a script of this page: ${address}`);
      return address;
    },
  });
  return policy.createScriptURL(url);
}

// Over HTTP the page is also an installable application that works offline after the first visit,
// with the manifest for most browsers and the icon an iPhone's home screen takes; opened as a file
// it needs neither.
function OfferInstallation() {
  if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator))
    return;
  const links = [['manifest', 'manifest.webmanifest'], ['apple-touch-icon', 'apple-touch-icon.png']]
      .map(([rel, href]) => {
        const link = document.createElement('link');
        link.rel = rel;
        link.href = href;
        return link;
      });
  document.head.append(...links);
  // The page alone, served without the rest of the site, is still the page.
  navigator.serviceWorker.register(WorkerScriptUrl('sw.js'))
      .catch(() => links.forEach((link) => link.remove()));
}

// The early input's listeners stop here; the window takes over.
function TakeEarlyInput() {
  document.removeEventListener('keydown', earlyInput.keydown, true);
  document.removeEventListener('click', earlyInput.click, true);
  return earlyInput.clicked;
}

// tubolin.html carries its module inside its script; the site's .wasm file beside the page has
// been asked for by the page's head and compiles while it streams in.
new TfmMain(TubolinModule()).RunEarlyInput(TakeEarlyInput());
// Marks for the tests and the start-up figures: the window takes input, the module has arrived.
performance.mark('tubolin-window');
fmMain.module.then(() => performance.mark('tubolin-module'));
window.addEventListener('load', OfferInstallation);
