// SPDX-License-Identifier: MIT
// Runs a WASI (preview1) program under node, for ctest:
//   node --no-warnings wasi-run.mjs PROGRAM.wasm [ARGS...]
// The program sees PROGRAM.wasm and ARGS as its arguments, the environment
// as it is, and no directories; its exit status is node's.  For node 18
// (Debian 12's) as for node 20, the imports are given as wasi.wasiImport,
// which both have; node 18 has no getImportObject.  node 20 requires the
// version option.
import { readFile } from 'node:fs/promises';
import { argv, env, exit, stderr } from 'node:process';
import { WASI } from 'node:wasi';

if (argv.length < 3) {
    stderr.write('usage: node wasi-run.mjs PROGRAM.wasm [ARGS...]\n');
    exit(2);
}
const wasi = new WASI({ version: 'preview1', args: argv.slice(2), env, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(argv[2]));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
exit(wasi.start(instance));
