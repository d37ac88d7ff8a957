// SPDX-License-Identifier: MIT
// The window TfmMain: it finds the controls the page was built with, routes their events to the
// handlers and applies what calc/ and app/ (the module) decide. kForm holds the texts from app/.
'use strict';

let fmMain = null;

// Writes `text` into `box` so that lines wrap at spaces only, never inside a word: a browser would
// otherwise break a line of hyphens anywhere. The box's text stays `text`, line breaks included.
function SetWrappedText(box, text) {
  box.replaceChildren(...text.split(/( |\r\n)/).filter((part) => part !== '').map((part) => {
    if (part === ' ' || part === '\r\n')
      return part;
    const word = document.createElement('span');
    word.className = 'word';
    word.textContent = part;
    return word;
  }));
}

// The modal message box: title, icon, text and one "OK", which is the default and answers Esc.
// Resolves once the box is closed; the browser gives the focus back to where it was.
function ShowMessageBox(kind, title, text) {
  const root = fmMain.root;
  const dialog = root.querySelector('#dlgMessage');
  dialog.querySelector('#dlgTitle').textContent = title;
  SetWrappedText(dialog.querySelector('#dlgText'), text);
  dialog.querySelector('#dlgIcon').className = kind;
  dialog.setAttribute('role', kind === 'information' ? 'dialog' : 'alertdialog');
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(), {once: true});
    dialog.showModal();
  });
}

class TfmMain {
  constructor(module) {
    fmMain = this;
    this.root = document.getElementById('fmMain');
    for (const control of this.root.querySelectorAll('.client > [id]'))
      this[control.id] = control;
    this.module = module;
    this.alwaysOnTopWindow = null;
    this.ReadDecimalSymbol();
    this.ConnectHandlers();
    this.FormCreate();
  }

  ConnectHandlers() {
    // Changes made by code are announced by EmptyEdit() through the same event.
    this.edDiam.addEventListener('input', () => this.edDiamChange());
    this.edSt.addEventListener('input', () => this.edStChange());
    this.edL.addEventListener('input', () => this.edLChange());
    // "change" comes from the user's pick only, never from setting the selection in code.
    this.cbMetall.addEventListener('change', () => this.cbMetallChange());
    this.btCalc.addEventListener('click', () => this.btCalcClick());
    this.btAbout.addEventListener('click', () => this.btAboutClick());
    this.btAlwaysOnTop.addEventListener('click', () => this.btAlwaysOnTopClick());
    this.root.addEventListener('keydown', (event) => this.KeyDown(event));
    window.addEventListener('languagechange', () => this.ReadDecimalSymbol());
  }

  FormCreate() {
    this.cbMetall.selectedIndex = 0;
    if (!TfmMain.CanStayOnTop())
      this.SetHint(this.btAlwaysOnTop, kForm.noOnTopHint);
    else
      this.btAlwaysOnTop.setAttribute('aria-pressed', 'false');
    this.edDiam.focus();
  }

  // Enter outside a button presses the default button; on a button the browser presses that one.
  // F1 opens the information as in the desktop editions.
  KeyDown(event) {
    if (event.key === 'Enter' && !event.isComposing && !event.target.closest('button, dialog')) {
      event.preventDefault();
      this.btCalc.click();
    } else if (event.key === 'F1' && !event.target.closest('dialog')) {
      event.preventDefault();
      this.btAbout.click();
    }
  }

  // A language that is no valid tag ("C" from a browser under the C locale, "x-bogus") is a
  // setting that cannot be read: as in the desktop editions, the results then take the point.
  ReadDecimalSymbol() {
    let parts = [];
    try {
      parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
    } catch (error) {
      if (!(error instanceof RangeError))
        throw error;
    }
    const decimal = parts.find((part) => part.type === 'decimal');
    this.decimalSetting = decimal ? decimal.value : '';
  }

  // The general error report: a handler's error ends it and is shown; the page goes on.
  async ReportErrorsOf(body) {
    try {
      await body();
    } catch (error) {
      await this.ShowErrorReport(String((error && error.message) || kForm.unexpectedError));
    }
  }

  async ShowErrorReport(text) {
    let report = text;
    try {
      const module = await this.module;
      report = module.ccall('tubolin_with_full_stop', 'string', ['string'], [text]);
    } catch (error) {
      // Without its module the page still reports, only without the full-stop rule.
    }
    await ShowMessageBox('error', kForm.applicationTitle, report);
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
  }

  btCalcClick() {
    return this.ReportErrorsOf(async () => {
      const module = await this.module;
      const answer = module.ccall('tubolin_calculate', 'string',
          ['string', 'string', 'string', 'number', 'string'],
          [this.edDiam.value, this.edSt.value, this.edL.value, this.cbMetall.selectedIndex,
            this.decimalSetting]).split('\t');
      if (answer[0] === 'results') {
        this.edPogMass.value = answer[1];
        this.edMass.value = answer[2];
      } else if (answer[0] === 'error') {
        await ShowMessageBox('error', kForm.errorTitle, answer[1]);
        // Only now, after the box: emptying runs the change handlers, which empty stale results.
        this.EmptyEdit(this[answer[2]]);
        if (answer[3])
          this[answer[3]].focus();
      } else {
        await ShowMessageBox('error', kForm.applicationTitle, answer[1]);
      }
    });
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
  }

  btAboutClick() {
    return this.ReportErrorsOf(
        () => ShowMessageBox('information', kForm.informationTitle, kForm.informationText));
  }

  SetHint(control, hint) {
    control.title = hint;
  }

  // The Document Picture-in-Picture window of Chromium-based browsers stays above all others.
  static CanStayOnTop() {
    return 'documentPictureInPicture' in window;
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
      pip.document.body.append(this.root);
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
    document.body.prepend(this.root);
    this.ShowOnTopState();
  }

  ShowOnTopState() {
    const onTop = this.IsAlwaysOnTop();
    this.SetHint(this.btAlwaysOnTop, onTop ? kForm.clearOnTopHint : kForm.setOnTopHint);
    this.btAlwaysOnTop.setAttribute('aria-pressed', String(onTop));
  }

  btAlwaysOnTopClick() {
    return this.ReportErrorsOf(async () => {
      if (TfmMain.CanStayOnTop()) {
        await fmMain.SetAlwaysOnTop(!fmMain.IsAlwaysOnTop());
        fmMain.ShowOnTopState();
      }
      // Results computed for another metal must not stay beside carbon steel.
      if (this.cbMetall.selectedIndex !== 0)
        this.EmptyResults();
      this.cbMetall.selectedIndex = 0;
      this.edDiam.focus();
    });
  }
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
  navigator.serviceWorker.register('sw.js').catch(() => links.forEach((link) => link.remove()));
}

new TfmMain(TubolinModule());
// Marks for the tests and the start-up figures: the window takes input, the module has arrived.
performance.mark('tubolin-window');
fmMain.module.then(() => performance.mark('tubolin-module'));
window.addEventListener('load', OfferInstallation);
