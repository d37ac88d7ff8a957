// SPDX-License-Identifier: MIT
// Runs in the page's head, before the window is drawn: the window takes input from its first
// frame, while its script and module may still be on their way. What is typed goes into the
// fields as the browser puts it there; Enter, F1 and the clicks on the buttons are kept until the
// window's script takes them (TakeEarlyInput in main.js) and runs their handlers in order.
'use strict';

// While an input method composes, its keys are its own; WebKit sends the Enter that ends a
// composition with isComposing false, but with keyCode 229 as every engine does.
function IsComposing(event) {
  return event.isComposing || event.keyCode === 229;
}

// The keypad's decimal key types the point whatever the keyboard's layout makes of it (a comma on
// the Russian one). With NumLock off the key is Delete.
function TypeKeypadDecimal(event) {
  const field = event.target;
  if (event.code !== 'NumpadDecimal' || event.key.length !== 1 || IsComposing(event) ||
      event.ctrlKey || event.altKey || event.metaKey || !field.matches('input:not([readonly])'))
    return;
  event.preventDefault();
  // As typing does: onto the field's undo stack, with the "input" event the change handlers take.
  if (!field.ownerDocument.execCommand('insertText', false, kForm.keypadDecimalText)) {
    field.setRangeText(kForm.keypadDecimalText, field.selectionStart, field.selectionEnd, 'end');
    field.dispatchEvent(new Event('input', {bubbles: true}));
  }
}

// The window's keys, handled alike before and after its script has run; `press` takes the id of
// the button a key presses. Enter in a field or the metal list presses the default button (on a
// button the browser presses that one); F1 anywhere on the page opens the information, as it does
// anywhere in the desktop windows, unless a box is open.
function WindowKeyDown(event, press) {
  const target = event.target;
  if (typeof target.matches !== 'function')
    return;
  TypeKeypadDecimal(event);
  if (event.key === 'Enter' && !IsComposing(event) &&
      target.matches('#fmMain > .client > :is(input, select)')) {
    event.preventDefault();
    press('btCalc');
  } else if (event.key === 'F1' && !target.ownerDocument.querySelector('dialog[open]')) {
    event.preventDefault();
    press('btAbout');
  }
}

const earlyInput = {
  clicked: [],
  keydown(event) {
    WindowKeyDown(event, (id) => earlyInput.clicked.push(id));
  },
  click(event) {
    const button = event.target.closest('#fmMain button[id]');
    if (button)
      earlyInput.clicked.push(button.id);
  },
};
document.addEventListener('keydown', earlyInput.keydown, true);
document.addEventListener('click', earlyInput.click, true);
