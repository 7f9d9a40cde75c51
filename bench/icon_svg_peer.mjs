// The peer of the inline SVG benchmark: opentype.js loads the font file and
// writes the path data of each glyph at an em size of 160 pixels, the font
// loaded anew for every glyph as the element does.
//
//   node icon_svg_peer.mjs NODE_MODULES FONT.ttf ROUNDS CODE...
// prints the mean microseconds per glyph and the number of glyphs written.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const [nodeModules, fontFile, roundsText, ...codes] = process.argv.slice(2);
const opentype = createRequire(path.join(path.resolve(nodeModules), 'peer.js'))('opentype.js');
const characters = codes.map((code) => String.fromCodePoint(parseInt(code, 16)));
const rounds = Number(roundsText);

let written = 0;
function round() {
  for (const character of characters) {
    const bytes = readFileSync(fontFile);
    const font = opentype.parse(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
    const data = font.charToGlyph(character).getPath(0, 0, 160).toPathData(0);
    if (data.length > 0) ++written;
  }
}

for (let i = 0; i < 3; ++i) round();  // warm the JIT up
written = 0;
const start = process.hrtime.bigint();
for (let i = 0; i < rounds; ++i) round();
const elapsed = Number(process.hrtime.bigint() - start) / 1000;
console.log(`${(elapsed / (rounds * characters.length)).toFixed(3)} ${written}`);
