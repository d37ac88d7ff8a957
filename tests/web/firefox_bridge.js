// SPDX-License-Identifier: MIT
// Firefox for the page tests: Debian has no geckodriver, so puppeteer-core drives Firefox over
// WebDriver BiDi, and browser.py talks to this bridge in JSON lines on stdin and stdout.
//   node firefox_bridge.js   with TUBOLIN_PUPPETEER (puppeteer-core's folder), TUBOLIN_FIREFOX,
//                            TUBOLIN_LANGUAGE, TUBOLIN_WIDTH and TUBOLIN_HEIGHT
// Each request is {id, op, ...}; each answer {id, result} or {id, error}.
'use strict';

const readline = require('node:readline');
const puppeteer = require(process.env.TUBOLIN_PUPPETEER);

// Selenium's key codes (Unicode private use), as browser.py sends them, and puppeteer's names.
const kKeys = {
  '\ue003': 'Backspace', '\ue004': 'Tab', '\ue006': 'Enter', '\ue007': 'Enter', '\ue008': 'Shift',
  '\ue009': 'Control', '\ue00a': 'Alt', '\ue00c': 'Escape', '\ue00d': ' ', '\ue013': 'ArrowUp',
  '\ue015': 'ArrowDown', '\ue031': 'F1', '\ue01d': 'Numpad3', '\ue01f': 'Numpad5',
  '\ue028': 'NumpadDecimal',
};

let browser = null;
let firstTab = null;
let page = null;
// Handles for the tabs and windows, Selenium's way: the always-on-top window is one of them.
const handles = new WeakMap();
let lastHandle = 0;

function HandleOf(tab) {
  if (!handles.has(tab))
    handles.set(tab, String(++lastHandle));
  return handles.get(tab);
}
const viewport = {
  width: Number(process.env.TUBOLIN_WIDTH),
  height: Number(process.env.TUBOLIN_HEIGHT),
};

async function NewTabIfNeeded(url) {
  if (page === firstTab || url.startsWith('data:')) {
    const old = page;
    page = await browser.newPage();
    await page.setViewport(viewport);
    await old.close();
  }
}

const operations = {
  // Pages open in a second tab: headless Firefox's first tab does not press a focused button on
  // Enter. A data: address opens only in a new tab, not from another page.
  async open({url}) {
    await NewTabIfNeeded(url);
    await page.goto(url, {waitUntil: 'load'});
  },
  // Starts loading and answers at once, while the page may still be arriving.
  async navigate({url}) {
    await NewTabIfNeeded(url);
    page.goto(url, {waitUntil: 'load'}).catch(() => {});
  },
  // A function body as Selenium's execute_script takes it, `arguments` and all; a promise it
  // returns is awaited.
  script({body, args}) {
    return page.evaluate(`(function () { ${body} }).apply(null, ${JSON.stringify(args || [])})`);
  },
  async keys({actions}) {
    for (const [kind, value] of actions) {
      const key = kKeys[value] || value;
      if (kind === 'down')
        await page.keyboard.down(key);
      else
        await page.keyboard.up(key);
    }
  },
  // At the middle of the element, as the user would: puppeteer's own click finds no clickable
  // point in the always-on-top window.
  async click({selector}) {
    const [x, y] = await page.$eval(selector, (element) => {
      element.scrollIntoView({block: 'nearest', inline: 'nearest'});
      const box = element.getBoundingClientRect();
      return [box.left + box.width / 2, box.top + box.height / 2];
    });
    await page.mouse.click(x, y);
  },
  async screenshot({path, selector}) {
    const target = selector ? await page.$(selector) : page;
    await target.screenshot({path});
  },
  title() {
    return page.title();
  },
  async windows() {
    return (await browser.pages()).map(HandleOf);
  },
  window() {
    return HandleOf(page);
  },
  async switch({handle}) {
    page = (await browser.pages()).find((tab) => HandleOf(tab) === handle);
  },
  close() {
    return page.close();
  },
  version() {
    return browser.version();
  },
};

async function main() {
  browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.TUBOLIN_FIREFOX,
    headless: true,
    extraPrefsFirefox: {'intl.accept_languages': process.env.TUBOLIN_LANGUAGE},
  });
  firstTab = page = (await browser.pages())[0];
  const lines = readline.createInterface({input: process.stdin});
  process.stdout.write(JSON.stringify({ready: true}) + '\n');
  for await (const line of lines) {
    const request = JSON.parse(line);
    let answer;
    try {
      const result = await operations[request.op](request);
      answer = {id: request.id, result: result === undefined ? null : result};
    } catch (error) {
      answer = {id: request.id, error: String(error && error.stack || error)};
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  }
  await browser.close();
}

main().catch((error) => {
  process.stderr.write(String(error && error.stack || error) + '\n');
  process.exit(1);
});
