// SPDX-License-Identifier: GPL-3.0-or-later
// The referee as the soak driver runs it: one JSON event a line on stdin, one answer a line on
// stdout ("ok", "end", "fail KIND" with the report on stderr, "summary key=n ..."). Should the
// driver go away in the middle of a game (a crash), the game's report is printed all the same.
// Usage: node referee_main.mjs [--mode hvh|hvc]
import { createInterface } from 'node:readline';

import { Referee } from './referee.mjs';

function options(argv) {
  const o = { mode: 'hvh' };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--mode') o.mode = argv[++i];
    else throw new Error(`referee: unknown argument ${argv[i]}`);
  }
  if (!['hvh', 'hvc'].includes(o.mode)) throw new Error(`referee: unknown mode ${o.mode}`);
  return o;
}

const MAX_REPORTS = 3;  // a fault that fails every game is shown a few times, then counted
let nReports = 0;
let bSummarised = false;
function report(text) {
  if (nReports++ < MAX_REPORTS) process.stderr.write(text);
  else if (nReports === MAX_REPORTS + 1) process.stderr.write('(further failure reports of this process left out)\n');
}

const referee = new Referee(options(process.argv.slice(2)));
const lines = createInterface({ input: process.stdin, crlfDelay: Infinity });
lines.on('close', () => {
  if (!bSummarised && referee.inGame()) process.stderr.write(referee.report('driver-gone', 'the driver stopped in this game'));
});
lines.on('line', (line) => {
  let answer;
  try {
    answer = referee.onEvent(JSON.parse(line));
  } catch (e) {
    answer = referee.fail('referee-error', `${e.stack ?? e} on ${line}`);
  }
  if (answer.status === 'fail') report(answer.report);
  if (answer.counts) {
    bSummarised = true;
    const pairs = Object.entries(answer.counts).map(([k, n]) => `${k}=${n}`);
    process.stdout.write(`summary ${pairs.join(' ')}\n`);
  } else {
    process.stdout.write(answer.status === 'fail' ? `fail ${answer.kind}\n` : `${answer.status}\n`);
  }
});
