// SPDX-License-Identifier: MIT
// Runs a WASI (preview1) program under node, for ctest:
//   node --no-warnings wasi-run.mjs PROGRAM.wasm [ARGS...]
// The program sees PROGRAM.wasm and ARGS as its arguments, the environment
// as it is, and no directories; its exit status is node's.
import { readFile } from 'node:fs/promises';
import { argv, env, exit } from 'node:process';
import { WASI } from 'node:wasi';

const wasi = new WASI({ version: 'preview1', args: argv.slice(2), env, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(argv[2]));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
exit(wasi.start(instance));
