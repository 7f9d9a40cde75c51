// Publishes pages with the command-line host and measures them in Chromium:
// equal shares, the hover widths, icon fonts and inline SVG icons, colours
// and breakpoint sizes. Screenshots of every page land in the output folder.
//
//   node published-page.mjs GLIDEBAR_CLI OUTPUT_FOLDER
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [cli, outputArg] = process.argv.slice(2);
if (!cli || !outputArg) {
  console.error('usage: node published-page.mjs GLIDEBAR_CLI OUTPUT_FOLDER');
  process.exit(2);
}
const output = path.resolve(outputArg);
const CHROMIUM = '/usr/bin/chromium';
const DEADLINE_MS = 240_000;

// The whole run is bounded: a hung browser or server fails the test.
const watchdog = setTimeout(() => {
  console.error(`not ok - the test did not finish within ${DEADLINE_MS / 1000} s`);
  process.exit(1);
}, DEADLINE_MS);
watchdog.unref();

const failures = [];
function check(condition, what) {
  if (condition) {
    console.log(`ok - ${what}`);
  } else {
    console.log(`not ok - ${what}`);
    failures.push(what);
  }
}
const near = (actual, expected, tolerance = 1) => Math.abs(actual - expected) <= tolerance;
const px = (v) => `${Math.round(v * 100) / 100}px`;

// ---- The pages ------------------------------------------------------------

const FA_ICONS = ['home', 'envelope', 'star', 'heart', 'user', 'cog', 'search', 'camera'];
const COLOURS = ['#D04040', '#40A040', '#4060D0', 'automatic', '#806020', '#000000', '#20A0A0', '#A020A0'];
const items = (icons) =>
  icons.map((icon, i) => ({ text: `Item ${i + 1}`, icon, color: COLOURS[i % COLOURS.length], children: [] }));
const BREAKPOINTS = { '-1': '12|32', '480': '10|20' };

// name -> JSON of the element, or null for a new element.
const pages = {
  'default': null,
  'fa-1': { items: items(FA_ICONS.slice(0, 1)) },
  'fa-2': { items: items(FA_ICONS.slice(0, 2)), backgroundColor: '#3060A0' },
  'fa-8': { items: items(FA_ICONS), breakpointData: BREAKPOINTS },
  'material-font': {
    items: items(['home', 'search', 'menu', 'zoom out map', 'home']),
    iconFontName: 'Material Icons', inlineSvg: 0, textColor: '#FFFF00',
  },
  'material-svg': {
    items: items(['home', 'search', 'menu', 'zoom out map', 'favorite']),
    iconFontName: 'Material Icons', inlineSvg: 1, textColor: '#FFEE00', textHoverColor: '#00FFEE',
    breakpointData: BREAKPOINTS,
  },
};

fs.rmSync(output, { recursive: true, force: true });
fs.mkdirSync(output, { recursive: true });
const site = path.join(output, 'site');

const settingsOf = {};
for (const [name, json] of Object.entries(pages)) {
  const element = path.join(output, `${name}.glb`);
  if (json === null) {
    execFileSync(cli, ['new', element]);
  } else {
    fs.writeFileSync(path.join(output, `${name}.json`), JSON.stringify(json));
    execFileSync(cli, ['import', path.join(output, `${name}.json`), element]);
  }
  settingsOf[name] = JSON.parse(execFileSync(cli, ['export', element], { encoding: 'utf8' }));
  execFileSync(cli, ['publish', element, '--out', path.join(site, name), '--id', 'Bar7']);
}

// ---- A loopback server for the published folder ----------------------------

const TYPES = { '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.ttf': 'font/ttf', '.png': 'image/png' };
const missing = [];
const server = http.createServer((request, response) => {
  const pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  let file = path.join(site, path.normalize(pathname));
  if (file !== site && !file.startsWith(site + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
  fs.readFile(file, (error, bytes) => {
    if (error) {
      if (!pathname.endsWith('/favicon.ico')) missing.push(pathname);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    response.end(bytes);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// ---- The browser --------------------------------------------------------------

const root = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath: CHROMIUM,
  headless: true,
  chromiumSandbox: !root,
  args: [
    ...(root ? ['--no-sandbox'] : []),
    '--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run',
  ],
});

// "#RRGGBB" as the browser computes it; darkened to 192/255 per channel as
// the hover background is.
function rgb(hex, darken = false) {
  const channels = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  const values = darken ? channels.map((c) => Math.floor((c * 192) / 255)) : channels;
  return `rgb(${values.join(', ')})`;
}

async function settle(page, settings) {
  await page.waitForTimeout(settings.duration + 100);
  await page.waitForFunction(() => document.getAnimations().length === 0, null, { timeout: 5000 });
}

const measureWidths = (page) =>
  page.evaluate(() => ({
    bar: document.querySelector('#Bar7').getBoundingClientRect().width,
    items: [...document.querySelectorAll('#Bar7 > li')].map((li) => li.getBoundingClientRect().width),
  }));

async function checkShares(page, name, what) {
  const { bar, items: widths } = await measureWidths(page);
  const share = bar / widths.length;
  check(widths.every((w) => near(w, share)), `${name}: ${what} each of ${widths.length} items is ${px(share)} wide (${widths.map(px).join(' ')})`);
}

async function checkHover(page, name, settings, k) {
  const n = settings.items.length;
  const item = page.locator('#Bar7 > li').nth(k - 1);
  await item.hover();
  await settle(page, settings);
  const { bar, items: widths } = await measureWidths(page);
  const share = bar / n;
  const others = n > 1 ? ((bar / 100) * (100 - 200 / n)) / (n - 1) : 0;
  check(near(widths[k - 1], 2 * share), `${name}: hovered item ${k} is ${px(2 * share)} wide (${px(widths[k - 1])})`);
  if (n > 1) {
    const rest = widths.filter((_, i) => i !== k - 1);
    check(rest.every((w) => near(w, others)), `${name}: hovering ${k}, the others are ${px(others)} wide (${rest.map(px).join(' ')})`);
    const total = widths.reduce((a, b) => a + b, 0);
    check(near(total, bar), `${name}: hovering ${k}, the row fills the bar (${px(total)} of ${px(bar)})`);
  }

  // The hover colours of the style sheet.
  const colours = await item.evaluate((li) => {
    const a = li.querySelector('a');
    return { background: getComputedStyle(a).backgroundColor, color: getComputedStyle(a).color };
  });
  const own = settings.items[k - 1].color;
  const baseColour = own === 'automatic' ? settings.backgroundColor : own;
  check(colours.background === rgb(baseColour, true), `${name}: hovered item ${k} has background ${rgb(baseColour, true)} (${colours.background})`);
  check(colours.color === rgb(settings.textHoverColor), `${name}: hovered item ${k} has text colour ${rgb(settings.textHoverColor)} (${colours.color})`);

  await page.mouse.move(5, 300);
  await settle(page, settings);
  await checkShares(page, name, `after leaving item ${k},`);
}

async function checkColours(page, name, settings) {
  const styles = await page.evaluate(() =>
    [...document.querySelectorAll('#Bar7 > li')].map((li) => ({
      background: getComputedStyle(li).backgroundColor,
      color: getComputedStyle(li.querySelector('a')).color,
    })),
  );
  settings.items.forEach((item, i) => {
    // An item without its own colour shows the bar's background through.
    const expected = item.color === 'automatic' ? 'rgba(0, 0, 0, 0)' : rgb(item.color);
    check(styles[i].background === expected, `${name}: item ${i + 1} has background ${expected} (${styles[i].background})`);
    check(styles[i].color === rgb(settings.textColor), `${name}: item ${i + 1} has text colour ${rgb(settings.textColor)} (${styles[i].color})`);
  });
  const bar = await page.evaluate(() => getComputedStyle(document.querySelector('#Bar7')).backgroundColor);
  check(bar === rgb(settings.backgroundColor), `${name}: the bar has background ${rgb(settings.backgroundColor)} (${bar})`);
}

// The fonts Chromium actually drew each icon's ::before text with.
async function renderedIconFonts(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  const { root: document } = await cdp.send('DOM.getDocument', { depth: -1, pierce: true });
  const icons = [];
  const open = [document];
  while (open.length > 0) {
    const node = open.pop();
    if (node.localName === 'i') icons.push(node);
    open.push(...(node.children ?? []));
  }
  const result = [];
  for (const icon of icons) {
    const before = (icon.pseudoElements ?? []).find((p) => p.pseudoType === 'before');
    const fonts = before ? (await cdp.send('CSS.getPlatformFontsForNode', { nodeId: before.nodeId })).fonts : [];
    result.push(fonts);
  }
  await cdp.detach();
  return result;
}

async function checkFontIcons(page, name, settings, family) {
  const n = settings.items.filter((item) => item.icon !== '').length;
  const state = await page.evaluate(async (family) => {
    await document.fonts.ready;
    const faces = [...document.fonts].filter((f) => f.family.replace(/["']/g, '') === family);
    const canvas = document.createElement('canvas').getContext('2d');
    const glyphs = [...document.querySelectorAll('#Bar7 li i')].map((i) => {
      const style = getComputedStyle(i, '::before');
      const glyph = style.content.replace(/^"|"$/g, '');
      canvas.font = `${style.fontSize} "${family}"`;
      return { glyph, width: canvas.measureText(glyph).width, familyOf: style.fontFamily };
    });
    return { loaded: faces.some((f) => f.status === 'loaded'), glyphs };
  }, family);
  check(state.loaded, `${name}: the icon font "${family}" is loaded`);
  check(state.glyphs.length === n, `${name}: ${n} font icons (${state.glyphs.length})`);
  state.glyphs.forEach((g, i) => {
    check(g.glyph.length === 1 && g.width > 0, `${name}: icon ${i + 1} glyph U+${g.glyph.codePointAt(0)?.toString(16)} has width ${g.width}`);
  });
  const drawn = await renderedIconFonts(page);
  drawn.forEach((fonts, i) => {
    const used = fonts.find((f) => f.isCustomFont && f.glyphCount > 0);
    check(used !== undefined && fonts.length === 1, `${name}: icon ${i + 1} is drawn with the web font only (${fonts.map((f) => `${f.familyName}${f.isCustomFont ? ' (web font)' : ''}`).join(', ')})`);
  });
}

async function checkSvgIcons(page, name, settings) {
  const boxes = await page.evaluate(() =>
    [...document.querySelectorAll('#Bar7 li svg')].map((svg) => {
      const box = svg.getBBox();
      const shown = svg.getBoundingClientRect();
      return {
        cls: svg.getAttribute('class'), w: box.width, h: box.height, shownW: shown.width, shownH: shown.height,
        fill: getComputedStyle(svg).fill,
      };
    }),
  );
  check(boxes.length === settings.items.length, `${name}: ${settings.items.length} inline SVG icons (${boxes.length})`);
  boxes.forEach((b, i) => {
    check(b.cls === 'Bar7-icon' && b.w > 0 && b.h > 0 && b.shownW > 0 && b.shownH > 0,
      `${name}: SVG icon ${i + 1} paints a ${px(b.w)} x ${px(b.h)} outline in a ${px(b.shownW)} x ${px(b.shownH)} box`);
    check(b.fill === rgb(settings.textColor), `${name}: SVG icon ${i + 1} is filled ${rgb(settings.textColor)} (${b.fill})`);
  });
  if (boxes.length > 0) {
    const item = page.locator('#Bar7 > li').first();
    await item.hover();
    await settle(page, settings);
    const fill = await item.evaluate((li) => getComputedStyle(li.querySelector('svg')).fill);
    check(fill === rgb(settings.textHoverColor), `${name}: the hovered SVG icon is filled ${rgb(settings.textHoverColor)} (${fill})`);
    await page.mouse.move(5, 300);
    await settle(page, settings);
  }
}

// Sizes from the breakpoint map: the "-1" sizes above 480 px, the 480 ones
// at or below it.
async function checkBreakpoint(page, name, settings) {
  const sizes = async () =>
    page.evaluate(() => {
      const li = document.querySelector('#Bar7 > li');
      const icon = li.querySelector('i, svg');
      return {
        anchor: getComputedStyle(li.querySelector('a')).fontSize,
        label: getComputedStyle(li.querySelector('div')).fontSize,
        icon: icon.getBoundingClientRect().width,
      };
    });
  const expect = { 490: { anchor: '32px', label: '16px', icon: 32 }, 470: { anchor: '20px', label: '13px', icon: 20 } };
  for (const width of [490, 470]) {
    await page.setViewportSize({ width, height: 300 });
    await page.waitForTimeout(50);
    const got = await sizes();
    const want = expect[width];
    check(got.anchor === want.anchor && got.label === want.label && near(got.icon, want.icon),
      `${name}: at a ${width} px wide window the sizes are ${JSON.stringify(want)} (${JSON.stringify(got)})`);
  }
  await page.setViewportSize({ width: 1000, height: 300 });
}

try {
  const context = await browser.newContext({ viewport: { width: 1000, height: 300 } });
  for (const name of Object.keys(pages)) {
    const settings = settingsOf[name];
    const page = await context.newPage();
    await page.goto(`${base}/${name}/`, { waitUntil: 'load' });
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: path.join(output, `${name}.png`), clip: { x: 0, y: 0, width: 820, height: 100 } });

    await checkShares(page, name, 'at rest');
    const n = settings.items.length;
    for (const k of [...new Set([1, Math.ceil(n / 2), n])]) await checkHover(page, name, settings, k);
    await checkColours(page, name, settings);
    if (settings.inlineSvg) {
      await checkSvgIcons(page, name, settings);
    } else {
      await checkFontIcons(page, name, settings, settings.iconFontName === 'Material Icons' ? 'Material Icons' : 'FontAwesome');
    }
    if (settings.breakpointData['480']) await checkBreakpoint(page, name, settings);

    // One more picture with the pointer over the second item.
    await page.locator('#Bar7 > li').nth(Math.min(1, n - 1)).hover();
    await settle(page, settings);
    await page.screenshot({ path: path.join(output, `${name}-hover.png`), clip: { x: 0, y: 0, width: 820, height: 100 } });
    await page.close();
  }
  check(missing.length === 0, `every file the pages ask for is published (${missing.join(', ') || 'none missing'})`);
} finally {
  await browser.close();
  await new Promise((resolve) => server.close(resolve));
}

console.log(failures.length === 0 ? 'all checks passed' : `${failures.length} checks failed`);
process.exit(failures.length === 0 ? 0 : 1);
