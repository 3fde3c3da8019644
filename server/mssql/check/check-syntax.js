#!/usr/bin/env node
// Parses every script under the given folder (default: the folder above) with the T-SQL grammar
// and prints each syntax error; exit status 1 when there is one.
const fs = require('fs');
const path = require('path');
const antlr = require('antlr4ts');
const { TSqlLexer } = require('antlr4ts-sql/dist/src/grammar-output/tsql/TSqlLexer');
const { TSqlParser } = require('antlr4ts-sql/dist/src/grammar-output/tsql/TSqlParser');
const { CaseChangingStream } = require('antlr4ts-sql/dist/src/models/CaseChangingStream');

const root = process.argv[2] || path.join(__dirname, '..');
const files = [];
for (const sub of ['migrations', 'objects'])
  for (const f of fs.readdirSync(path.join(root, sub)).sort())
    if (f.endsWith('.sql')) files.push(path.join(root, sub, f));
let errors = 0;
for (const file of files) {
  const listener = { syntaxError: (r, s, line, col, msg) => { errors++; console.log(`${file}:${line}:${col}: ${msg.slice(0, 160)}`); } };
  const lexer = new TSqlLexer(new CaseChangingStream(antlr.CharStreams.fromString(fs.readFileSync(file, 'utf8')), true));
  lexer.removeErrorListeners(); lexer.addErrorListener(listener);
  const parser = new TSqlParser(new antlr.CommonTokenStream(lexer));
  parser.removeErrorListeners(); parser.addErrorListener(listener);
  parser.tsql_file();
}
console.log(`T-SQL syntax: ${files.length} scripts, ${errors} errors`);
process.exit(errors ? 1 : 0);
