# SPDX-License-Identifier: MIT
"""Steps of a screen-reader test: keys to press and what Orca must (and must not) say for them.

Meaning is asserted, not Orca's wording: each expected text is looked for in what was said for
the step, joined. Every step must be heard (a focused control without an utterance fails), every
utterance must reach the synthesizer as Russian, and a field's value read alone must be a whole
value the test typed or the window wrote, not the value cut short.
"""

import re

# An utterance that is a number alone, as Orca reads a field's text or its selection.
LONE_VALUE = re.compile(r'^([-+]?[\d.,]+)(?: выделен\w*)?\.?$')


class Step:
    def __init__(self, name, keys, typed=None, select_all=False, says=(), says_not=(), once=(),
                 before=()):
        self.name = name
        self.keys = keys
        self.before = list(before)
        self.typed = typed
        self.select_all = select_all
        self.says = list(says)
        self.says_not = list(says_not)
        self.once = list(once)


# Both results with their labels, as every window announces them after a calculation.
RESULTS = 'Масса погонного м., кг 4,62; Расчетная масса, кг 55,4'

# From «Расчет», after a change of steel has emptied the results: the calculation announced, then
# each result field heard with its value.
RESULT_FIELD_STEPS = [
    Step('Space on Расчет: the results announced', ['space'], says=[RESULTS], once=[RESULTS]),
    Step('Tab: the total with its value', ['Tab'], says=['Расчетная масса, кг', '55,4']),
    Step('Tab: the mass per metre with its value', ['Tab'],
         says=['Масса погонного м., кг', '4,62']),
]


def alternatives(expected):
    """An expected text, or a tuple of texts any one of which will do (a state that one toolkit
    names as pressed and another as checked)."""
    return expected if isinstance(expected, tuple) else (expected,)


def problems_of(step, said, values, cut_values_allowed=False):
    text = ' '.join(utterance.text for utterance in said)
    problems = []
    if not said:
        problems.append('nothing was said')
    problems += ['not said: %r' % (expected,) for expected in step.says
                 if not any(choice in text for choice in alternatives(expected))]
    problems += ['said: %r' % unwanted for unwanted in step.says_not if unwanted in text]
    problems += ['said %d times: %r' % (text.count(sentence), sentence)
                 for sentence in step.once if text.count(sentence) > 1]
    for utterance in said:
        if not (utterance.language or '').startswith('ru'):
            problems.append('%r went to the synthesizer as %s' % (utterance.text,
                                                                    utterance.language))
        lone = LONE_VALUE.match(utterance.text.strip())
        if lone and lone.group(1).rstrip('.') not in values and not cut_values_allowed:
            problems.append('a value read cut short: %r' % utterance.text)
    return problems


def run_steps(session, steps, cut_values_allowed=False):
    """Runs the steps in order, prints what Orca said for each, and returns the exit status: 1
    when any step failed."""
    values = {step.typed for step in steps if step.typed}
    values |= {value for step in steps for expected in step.says
               for sentence in alternatives(expected)
               for value in re.findall(r'\d+(?:[.,]\d+)?', sentence)}
    failures = 0
    for step in steps:
        if step.before:
            session.press(*step.before)
        if step.select_all:
            session.press('ctrl+a')
        if step.typed:
            session.press(type_text=step.typed)
        # What the step must hear is awaited, so that a slow answer is not taken for silence.
        awaited = [alternatives(expected) for expected in step.says]
        said = (session.press(*step.keys, awaited=awaited) if step.keys
                else session.said_so_far(awaited=awaited))
        problems = problems_of(step, said, values, cut_values_allowed)
        print('%s %s' % ('ok  ' if not problems else 'FAIL', step.name))
        for utterance in said:
            print('       said: %s  [%s]' % (utterance.text, utterance.language))
        for problem in problems:
            print('       ' + problem)
        failures += bool(problems)
    print('%d of %d steps failed' % (failures, len(steps)))
    return 1 if failures else 0
