// SPDX-License-Identifier: MIT
// Runs in the page's head, before the window is drawn: the window takes input from its first
// frame, while its script and module may still be on their way. What is typed goes into the
// fields as the browser puts it there; Enter, F1 and the clicks on the buttons are kept until the
// window's script takes them (TakeEarlyInput in main.js) and runs their handlers in order.
'use strict';

// The keypad's decimal key types the point whatever the keyboard's layout makes of it (a comma on
// the Russian one). With NumLock off the key is Delete, and while an input method composes the
// key is the method's.
function TypeKeypadDecimal(event) {
  const field = event.target;
  if (event.code !== 'NumpadDecimal' || event.key.length !== 1 || event.isComposing ||
      event.keyCode === 229 || event.ctrlKey || event.altKey || event.metaKey ||
      !field.matches('input:not([readonly])'))
    return;
  event.preventDefault();
  field.setRangeText(kForm.keypadDecimalText, field.selectionStart, field.selectionEnd, 'end');
  // The change handlers listen to "input", which the browser sends only for its own typing.
  field.dispatchEvent(new Event('input', {bubbles: true}));
}

const earlyInput = {
  clicked: [],
  keydown(event) {
    TypeKeypadDecimal(event);
    const key = event.key;
    if (key === 'Enter' && !event.isComposing && !event.target.closest('button')) {
      event.preventDefault();
      earlyInput.clicked.push('btCalc');
    } else if (key === 'F1') {
      event.preventDefault();
      earlyInput.clicked.push('btAbout');
    }
  },
  click(event) {
    const button = event.target.closest('#fmMain button[id]');
    if (button)
      earlyInput.clicked.push(button.id);
  },
};
document.addEventListener('keydown', earlyInput.keydown, true);
document.addEventListener('click', earlyInput.click, true);
